/*
 * Splits an acoustic picture held in memory into a flat record in two stages. The first finds the
 * JPEGs and the raw or PCM data and reports where that data ends; the second takes this position
 * as the block directory and reads the typed blocks, then the trailer at the end of the buffer.
 * Fixed-size heads are copied into the record, while variable parts stay in the caller's buffer
 * and are only pointed to. The record is filled as the stages advance, so a failure leaves it
 * partly written. Presence flags and version words together tell what was found.
 */
#include "OfflineAicBlockReader.h"
#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"

#include <cstring>
#include <initializer_list>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::kEntrySize;
using offlinepic::kTrailerSize;
using offlinepic::PicBytes;
using offlinepic::readU32;

namespace {

// The rules are constants of static lifetime because BlockRead keeps a reference to one. The last
// member is true just for kAcousticCfgEx and kSensitivity, the two blocks looked up through the
// extend directory.
constexpr BlockRule kAcousticCfg{EN_OFF_LINE_ACOUSTIC_CFG_PARAM, ACOUSTIC_CFG_PARAM_MAGIC_HEAD,
                                 "EN_OFF_LINE_ACOUSTIC_CFG_PARAM", "ACOUSTIC_CFG_PARAM_MAGIC_HEAD", false};
constexpr BlockRule kDeviceInfo{EN_OFF_LINE_DATA_DEVICE_INFO, DEVICE_INFO_MAGIC_HEAD, "EN_OFF_LINE_DATA_DEVICE_INFO",
                                "DEVICE_INFO_MAGIC_HEAD", false};
constexpr BlockRule kFusion{EN_OFF_LINE_DATA_COORDINATE, COORDINATE_PARAM_MAGIC_HEAD, "EN_OFF_LINE_DATA_COORDINATE",
                            "COORDINATE_PARAM_MAGIC_HEAD", false};
constexpr BlockRule kTextRemark{EN_OFF_LINE_DATA_TEXT_REAMARK, TEXT_RAMARK_INFO_MAGIC_HEAD,
                                "EN_OFF_LINE_DATA_TEXT_REAMARK", "TEXT_RAMARK_INFO_MAGIC_HEAD", false};
constexpr BlockRule kAudioRemark{EN_OFF_LINE_DATA_AUDIO_RAMARK, AUDIO_RAMARK_INFO_MAGIC_HEAD,
                                 "EN_OFF_LINE_DATA_AUDIO_RAMARK", "AUDIO_RAMARK_INFO_MAGIC_HEAD", false};
constexpr BlockRule kExtend{EN_OFF_LINE_EXTEND_PARAM_INFO, EXTEND_INFO_MAGIC_HEAD, "EN_OFF_LINE_EXTEND_PARAM_INFO",
                            "EXTEND_INFO_MAGIC_HEAD", false};
constexpr BlockRule kPrpd{EN_OFF_LINE_PRPD_INFO, PRPD_IMAGE_INFO_MAGIC_HEAD, "EN_OFF_LINE_PRPD_INFO",
                          "PRPD_IMAGE_INFO_MAGIC_HEAD", false};
constexpr BlockRule kImageCfg{EN_OFF_LINE_IMAGE_CFG, AIC_IMAGE_CFG_MAGIC_HEAD, "EN_OFF_LINE_IMAGE_CFG",
                              "AIC_IMAGE_CFG_MAGIC_HEAD", false};
constexpr BlockRule kDetectResult{EN_OFF_LINE_DETECT_RESULT, AIC_DETECT_RESULT_MAGIC_HEAD,
                                  "EN_OFF_LINE_DETECT_RESULT", "AIC_DETECT_RESULT_MAGIC_HEAD", false};
constexpr BlockRule kAccAlg{EN_OFF_LINE_ACC_ALG_CFG, AIC_ACC_ALG_MAGIC_HEAD, "EN_OFF_LINE_ACC_ALG_CFG",
                            "AIC_ACC_ALG_MAGIC_HEAD", false};
constexpr BlockRule kAcousticCfgEx{EN_OFF_LINE_ACOUSTIC_CFG_PARAM_EX, ACOUSTIC_PARAM_EX_MAGIC_HEAD,
                                   "EN_OFF_LINE_ACOUSTIC_CFG_PARAM_EX", "ACOUSTIC_PARAM_EX_MAGIC_HEAD", true};
constexpr BlockRule kSensitivity{EN_OFF_LINE_SENSITIVITY_MAPPING_TABLE, SENSITIVITY_MAPPING_TABLE_MAGIC_HEAD,
                                 "EN_OFF_LINE_SENSITIVITY_MAPPING_TABLE", "SENSITIVITY_MAPPING_TABLE_MAGIC_HEAD", true};

// Stored in a version word in place of the version read, mostly for a refused block, and for some
// blocks also when they are absent.
constexpr int32_t kRefused = -1;

// Serves the block directory and the extend directory alike, as both put their entries behind a
// head of the same size. The index is not checked here: callers must first have made sure that the
// whole directory lies in the buffer.
const unsigned char *entryAt(const unsigned char *directory, int index)
{
    return directory + offlinepic::kDirectoryHeadSize + kEntrySize * index;
}

const char kAddDataInfo[] = "Offline_Aic_Pic_Decompose_Add_Data_Info";

// How one typed block of the block directory is read: a head of fixed size copied into the
// record, and for some blocks a variable part behind it that the record points to.
struct BlockRead {
    // Index of the block's entry in the directory, counted from 0 behind the directory head.
    int entry;
    const BlockRule &rule;
    const char *name;        // the record field, for the lines of a mandatory block
    bool mandatory;          // absent or of a refused version: the step fails
    bool absentRefusesWord;  // absent: the version word becomes -1
    // Since version 0 is accepted anyway, 0 here adds nothing; the fusion block alone names
    // another version, 0x10000.
    uint32_t alsoAccepted;   // a version accepted beside 0, or 0
    // Receives the version as read, or -1 after a refusal. When an absent block does not set it,
    // it keeps the caller's zero, so a 0 is no proof of presence; the flag is.
    int32_t *word;
    void *head;
    int64_t headSize;
    // Set to 1 as the last step, after the head has been copied and the data pointer set.
    uint8_t *flag;
    uint32_t *dataLength;    // null when the block is only its head
    const char **dataAddress;
};

// 0 when the block was taken or passed over; 64 when the step fails.
int takeBlock(const BlockReader &reader, int64_t directoryPosition, const unsigned char *directory,
              const BlockRead &read)
{
    Block block;
    switch (reader.locate(directoryPosition, entryAt(directory, read.entry), read.rule, &block)) {
    case Found::Absent:
        if (read.absentRefusesWord)
            *read.word = kRefused;
        if (!read.mandatory)
            return 0;
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "Not has %s!\n", read.name);
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    case Found::Wrong:
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    case Found::Present:
        break;
    }
    *read.word = int32_t(block.version);
    // Version 0x10000 passes for the fusion block and its word keeps 65536. The same version in
    // the device information turns the word into -1 and fails the step, as that block is
    // mandatory.
    if (block.version != 0 && block.version != read.alsoAccepted) {
        *read.word = kRefused;
        // A refused block must not leave a length or pointer that looks usable, so both are
        // cleared along with the refusal.
        if (read.dataLength) {
            *read.dataLength = 0;
            *read.dataAddress = nullptr;
        }
        if (!read.mandatory)
            return 0;
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "int %s_version error,0x%x\n", read.name, block.version);
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    // Checked before the copy, so a payload that cannot supply the head ends the step with the
    // record's head and flag untouched.
    if (!reader.holds(block, read.headSize, read.rule))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    std::memcpy(read.head, block.payload(), size_t(read.headSize));
    // What follows the head is the variable part: a text remark with a payload of 116 bytes and 16
    // bytes of info gets length 100 and an address 16 bytes into the payload. Nothing is copied,
    // so the address lives only as long as the caller's buffer.
    if (read.dataLength) {
        *read.dataLength = uint32_t(block.payloadLength() - read.headSize);
        *read.dataAddress = reinterpret_cast<const char *>(block.payload() + read.headSize);
    }
    *read.flag = 1;
    return 0;
}

// "HRRH" or "MTMS" inside the extend block, counted from the block directory. Absent is logged
// and passed over; every other refusal fails.
bool takeExtendTable(const BlockReader &reader, int64_t directoryPosition, const unsigned char *entry,
                     const BlockRule &rule, const char *absentLine, const char *versionLine, int32_t *version,
                     void *target, int64_t size, uint8_t *flag)
{
    Block block;
    switch (reader.locate(directoryPosition, entry, rule, &block)) {
    // The version word is left alone here, so after an absent "HRRH" extend_info_version still
    // shows the version of "HMIE".
    case Found::Absent:
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "%s", absentLine);
        return true;
    case Found::Wrong:
        return false;
    case Found::Present:
        break;
    }
    *version = int32_t(block.version);
    // Stricter than takeBlock with an optional block: another version of a sub-block fails the
    // whole split instead of being passed over.
    if (block.version != 0) {
        *version = kRefused;
        // versionLine is used as the format string itself, so it must contain exactly one
        // conversion, for an unsigned value.
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, versionLine, unsigned(*version));
        return false;
    }
    if (!reader.holds(block, size, rule))
        return false;
    std::memcpy(target, block.payload(), size_t(size));
    *flag = 1;
    return true;
}

// The sub-blocks of "HMIE", whose extend directory lies in block's payload.
bool readExtendSubBlocks(const char *buffer, int length, const BlockReader &reader, int64_t directoryPosition,
                         const Block &block, OFFLINE_AIC_PIC_INFO *info)
{
    OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    // The caller has already checked that the payload holds kExtendDirectorySize bytes; entries 0
    // and 1 are read on the strength of that.
    const unsigned char *extendDirectory = block.payload();
    if (!takeExtendTable(reader, directoryPosition, entryAt(extendDirectory, 0), kAcousticCfgEx,
                         "Not satisfied st_acoustic_cfg_param_ex!\n", "int acoustic_cfg_param_ex_version error,0x%x\n",
                         &info->version_info.extend_info_version, extend.st_acoustic_cfg_param_ex,
                         sizeof extend.st_acoustic_cfg_param_ex, &extend.has_acoustic_cfg_param_ex_flag))
        return false;
    if (!takeExtendTable(reader, directoryPosition, entryAt(extendDirectory, 1), kSensitivity,
                         "Not satisfied st_sensitivity_mapping_table!\n",
                         "int sensivity_mapping_table_version error,0x%x\n",
                         &info->version_info.sensivity_mapping_table_version, extend.st_sensitivity_mapping_table,
                         sizeof extend.st_sensitivity_mapping_table, &extend.has_sensitivity_table_flag))
        return false;
    const char *extendAddress = reinterpret_cast<const char *>(extendDirectory);
    // This and the two calls after it get the whole buffer and the address of the extend
    // directory, and write into info directly. The first one to return non-zero ends the split,
    // and what the earlier ones stored stays in the record.
    if (decompose_gas_leak_param_ex(buffer, length, extendAddress, info) != 0) {
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "decompose_gas_leak_param_ex failed!\n");
        return false;
    }
    if (decompose_define_label_remarks(buffer, length, extendAddress, info) != 0) {
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "decompose_define_label_remarks failed!\n");
        return false;
    }
    if (decompose_glr_pcm_data_info(buffer, length, extendAddress, info) != 0) {
        OFFLINE_LOG_ERROR_FOR(kAddDataInfo, "decompose_glr_pcm_data_info failed!\n");
        return false;
    }
    return true;
}

void readTrailer(const PicBytes &bytes, OFFLINE_AIC_PIC_INFO *info)
{
    // A missing trailer is no error: the function returns nothing, and the split succeeds with
    // has_pic_identify_flag still unset.
    if (bytes.size() < kTrailerSize) {
        OFFLINE_LOG_DEBUG("Not found offine_pic_identify!\n");
        return;
    }
    // The trailer is found from the end of the buffer, not through the directory: in a file of
    // 10000 bytes the 44 trailer bytes start at 9956. Bytes appended to a file therefore hide it.
    const unsigned char *trailer = bytes.at(bytes.size() - kTrailerSize);
    const uint32_t version = readU32(trailer + 8);
    info->version_info.offine_pic_identify_version = int32_t(version);
    // A foreign magic and an unsupported version are treated alike, so a version word of -1 does
    // not tell which of the two it was.
    if (readU32(trailer) != OFFINE_PIC_IDENTIFY_MAGIC_HEAD || version != 0) {
        info->version_info.offine_pic_identify_version = kRefused;
        return;
    }
    std::memcpy(info->offine_pic_identify, trailer + kBlockHeaderSize, OFFLINE_PIC_IDENTIFY_FORM_SIZE);
    info->has_pic_identify_flag = 1;
}

// Runs only after a successful split, so has_aic_JPEG_flag prints as 1 and has_raw_data_flag as 1
// or 2.
void traceFlags(const OFFLINE_AIC_PIC_INFO *info)
{
    OFFLINE_LOG_DEBUG("has_visible_JPEG_flag=%d\n", info->has_visible_JPEG_flag);
    OFFLINE_LOG_DEBUG("has_aic_JPEG_flag=%d\n", info->has_aic_JPEG_flag);
    OFFLINE_LOG_DEBUG("has_raw_data_flag=%d\n", info->has_raw_data_flag);
    OFFLINE_LOG_DEBUG("has_acoustic_cfg_param_flag=%d\n", info->has_acoustic_cfg_param_flag);
    OFFLINE_LOG_DEBUG("has_device_info_flag=%d\n", info->has_device_info_flag);
    OFFLINE_LOG_DEBUG("has_fusion_info_flag=%d\n", info->has_fusion_info_flag);
    OFFLINE_LOG_DEBUG("has_audio_remark_flag=%d\n", info->has_audio_remark_flag);
    OFFLINE_LOG_DEBUG("has_text_remark_flag=%d\n", info->has_text_remark_flag);
    OFFLINE_LOG_DEBUG("has_pic_identify_flag=%d\n", info->has_pic_identify_flag);
    OFFLINE_LOG_DEBUG("has_aic_extend_info_flag=%d\n", info->has_aic_extend_info_flag);
    OFFLINE_LOG_DEBUG("has_pic_prpd_flag=%d\n", info->has_pic_prpd_flag);
    OFFLINE_LOG_DEBUG("has_pic_aic_image_cfg_flag=%d\n", info->has_pic_aic_image_cfg_flag);
    OFFLINE_LOG_DEBUG("has_pic_aic_detect_result_flag=%d\n", info->has_pic_aic_detect_result_flag);
    OFFLINE_LOG_DEBUG("has_acc_alg_cfg_flag=%d\n", info->has_acc_alg_cfg_flag);
}

} // namespace

// First stage. On entry *position is where the JPEG search starts; it is moved behind the JPEGs
// once they are found, even if the data block then fails. *directoryPosition is written on success
// only.
int Offline_Aic_Pic_Decompose_Thm_Vis_Raw(const char *buffer, int length, int *position, int *directoryPosition,
                                          OFFLINE_AIC_PIC_INFO *info)
{
    const PicBytes bytes(buffer, length);
    offlinepic::FrontJpegs jpegs;
    if (!offlinepic::findFrontJpegs(bytes, *position, &jpegs)) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n");
        return OFFLINE_PIC_THM_JPEG_ERR;
    }
    // The JPEGs are not copied; the record gets their length and an address inside buffer.
    info->aic_JPEG.jpeg_len = uint32_t(jpegs.first.length);
    info->aic_JPEG.jpeg_address = buffer + jpegs.first.start;
    info->has_aic_JPEG_flag = 1;
    if (jpegs.hasVisible) {
        info->visible_JPEG.jpeg_len = uint32_t(jpegs.visible.length);
        info->visible_JPEG.jpeg_address = buffer + jpegs.visible.start;
        info->has_visible_JPEG_flag = 1;
    } else {
        OFFLINE_LOG_DEBUG("Not found visible_JPEG!\n");
    }
    const int64_t cursor = jpegs.end;
    *position = int(cursor);
    if (cursor >= bytes.size()) {
        OFFLINE_LOG_ERROR("Normal JPEG file, do not have any useful thermal infomations!\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }

    // With fewer than 4 bytes left the magic reads as 0, which matches neither block and ends in
    // the error branch below.
    const uint32_t magic = bytes.contains(cursor, 4) ? readU32(bytes.at(cursor)) : 0;
    // Kept in 64 bits because the length in the header can be close to 4 GiB. Only after the
    // comparison with the buffer size is it narrowed to int, which then cannot lose anything, as
    // the buffer length is itself an int.
    int64_t dataEnd;
    if (magic == IMAGE_RAW_DATA_MAGIC_HEAD) {
        if (!bytes.contains(cursor + 4, kRawHeaderSize)) {
            OFFLINE_LOG_DEBUG("shift >= length\n");
            return OFFLINE_PIC_THM_VIS_RAW_ERR;
        }
        std::memcpy(&info->rawData.ifr_raw_pack_header, bytes.at(cursor + 4), kRawHeaderSize);
        // The length is taken from the header unchecked and is stored before dataEnd is compared
        // with the buffer, so after a failure it may reach past the end.
        info->rawData.raw_data_len = info->rawData.ifr_raw_pack_header.totalLen;
        info->rawData.raw_data_address = buffer + cursor + 4 + kRawHeaderSize;
        info->has_raw_data_flag = 1;
        // With the magic at 50000, a 40-byte header and 307200 data bytes, the directory is
        // expected at 50000 + 4 + 40 + 307200 = 357244.
        dataEnd = cursor + 4 + kRawHeaderSize + info->rawData.raw_data_len;
    } else if (magic == AIC_PCM_DATA_MAGIC_HEAD) {
        if (!bytes.contains(cursor + 4, kPcmHeaderSize)) {
            OFFLINE_LOG_DEBUG("shift >= length\n");
            return OFFLINE_PIC_THM_VIS_RAW_ERR;
        }
        // pcm_data shares its storage with rawData in a union, so only one of the two is valid;
        // has_raw_data_flag, 1 for raw and 2 for PCM, tells which one to read.
        std::memcpy(&info->pcm_data.pcm_pack_header, bytes.at(cursor + 4), kPcmHeaderSize);
        info->pcm_data.pcm_data_len = info->pcm_data.pcm_pack_header.pcmDataLen;
        info->pcm_data.pcm_data_address = buffer + cursor + 4 + kPcmHeaderSize;
        info->has_raw_data_flag = 2;
        dataEnd = cursor + 4 + kPcmHeaderSize + info->pcm_data.pcm_data_len;
    } else {
        OFFLINE_LOG_ERROR("IMAGE_RAW_DATA_MAGIC_HEAD != magic or AIC_PCM_DATA_MAGIC_HEAD != magic\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    // Data that ends exactly at the end of the buffer passes here; the directory stage then finds
    // no directory behind it.
    if (dataEnd > bytes.size()) {
        OFFLINE_LOG_DEBUG("shift >= length\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    *directoryPosition = int(dataEnd);
    return 0;
}

int Offline_Aic_Pic_Decompose_Add_Data_Info(const char *buffer, const char *directoryAddress, int directoryPosition,
                                            int length, OFFLINE_AIC_PIC_INFO *info)
{
    const PicBytes bytes(buffer, length);
    // A directory cut short reads as one without its magic.
    if (!bytes.contains(directoryPosition, kDirectorySize)) {
        OFFLINE_LOG_DEBUG("RAW_DATA_INFO_MAGIC_HEAD != p_raw_data_info_header->raw_data_info_head\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    // The bounds check above used directoryPosition while the reads go through directoryAddress,
    // so the caller must pass buffer + directoryPosition as the address.
    const auto *directory = reinterpret_cast<const unsigned char *>(directoryAddress);
    if (readU32(directory) != RAW_DATA_INFO_MAGIC_HEAD) {
        OFFLINE_LOG_DEBUG("RAW_DATA_INFO_MAGIC_HEAD != p_raw_data_info_header->raw_data_info_head\n");
        OFFLINE_LOG_DEBUG("raw_data_info_head=0x%x\n", readU32(directory));
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    // These head fields are only traced; no decision depends on them.
    OFFLINE_LOG_DEBUG("raw_data_version=%d header_len=%d has_ext=%d total_len=%u\n", directory[4], directory[5],
                      directory[6], readU32(directory + 8));

    const BlockReader reader(bytes, __func__);
    OFFLINE_AIC_VERSION_INFO &versions = info->version_info;
    // Entries 0 and 1 are mandatory, the others optional. The rows are read in this order, text
    // remark before audio remark, and it decides which fields are already filled when a later
    // block fails.
    const BlockRead leading[] = {
        {0, kAcousticCfg, "acoustic_cfg_param", true, true, 0, &versions.acoustic_cfg_param_version,
         &info->acoustic_cfg_param, sizeof info->acoustic_cfg_param, &info->has_acoustic_cfg_param_flag, nullptr,
         nullptr},
        {1, kDeviceInfo, "device_info", true, false, 0, &versions.device_info_version, &info->device_info,
         sizeof info->device_info, &info->has_device_info_flag, nullptr, nullptr},
        {2, kFusion, "dsp_fusion_params", false, false, 0x10000, &versions.dsp_fusion_params_version,
         &info->dsp_fusion_params, sizeof info->dsp_fusion_params, &info->has_fusion_info_flag, nullptr, nullptr},
        {4, kTextRemark, "text_remark_info", false, false, 0, &versions.text_remark_info_version,
         &info->text_remark_info, kRemarkInfoSize, &info->has_text_remark_flag,
         &info->text_remark_info.text_file_length, &info->text_remark_info.text_file_address},
        {3, kAudioRemark, "audio_remark_info", false, false, 0, &versions.audio_remark_info_version,
         &info->audio_remark_info, kRemarkInfoSize, &info->has_audio_remark_flag,
         &info->audio_remark_info.audio_file_length, &info->audio_remark_info.audio_file_address},
    };
    // takeBlock returns 0 also for an optional block it passed over, so only a mandatory or a
    // malformed block stops the loop.
    for (const BlockRead &read : leading)
        if (const int failed = takeBlock(reader, directoryPosition, directory, read))
            return failed;

    // Handled outside the table because its payload is a directory of its own, with sub-blocks to
    // follow, rather than a head with data behind it.
    Block block;
    switch (reader.locate(directoryPosition, entryAt(directory, 5), kExtend, &block)) {
    case Found::Absent:
        break;
    case Found::Wrong:
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    case Found::Present:
        versions.extend_info_version = int32_t(block.version);
        // Another version is logged and its sub-blocks are skipped, but the split goes on. The
        // word then keeps the version as read, not -1.
        if (block.version != 0) {
            OFFLINE_LOG_ERROR("p_stDataHead.version error,0x%x\n", block.version);
        } else {
            // The order matters: the size of the extend directory is confirmed first, because
            // readExtendSubBlocks reads its entries without a check of its own.
            if (!reader.holds(block, kExtendDirectorySize, kExtend) ||
                !readExtendSubBlocks(buffer, length, reader, directoryPosition, block, info))
                return OFFLINE_PIC_RAW_DATA_INFO_ERR;
        }
        // Says that the block exists, not that its content was read: it is also set for a version
        // that was skipped. The sub-blocks carry flags of their own inside aic_extend_info.
        info->has_aic_extend_info_flag = 1;
    }

    // The 16-byte head is copied; the frames behind it are reached through prpd_address, with
    // prpd_length taken from the block's payload and not from the counts in the head.
    const BlockRead partialDischarge{6, kPrpd, "prpd_info", false, false, 0, &versions.prpd_info_image_version,
                                     &info->prpd_info.prpd_head, sizeof info->prpd_info.prpd_head,
                                     &info->has_pic_prpd_flag, &info->prpd_info.prpd_length,
                                     &info->prpd_info.prpd_address};
    const BlockRead imageCfg{7, kImageCfg, "aic_image_cfg", false, true, 0, &versions.aic_image_cfg_version,
                             &info->aic_image_cfg, sizeof info->aic_image_cfg, &info->has_pic_aic_image_cfg_flag,
                             nullptr, nullptr};
    for (const BlockRead *read : {&partialDischarge, &imageCfg})
        if (const int failed = takeBlock(reader, directoryPosition, directory, *read))
            return failed;

    // Only a detect result of another version, or one behind a cut image, is copied; a plain
    // version-0 result leaves the record's zeros. Either way the block counts as present. The
    // image configuration has been read by now, so this file's cut flag decides.
    switch (reader.locate(directoryPosition, entryAt(directory, 8), kDetectResult, &block)) {
    case Found::Absent:
        // Absence is recorded as -1 and is not a failure; the flag stays unset.
        versions.aic_pcm_cfg_version = kRefused;
        break;
    case Found::Wrong:
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    case Found::Present:
        versions.aic_pcm_cfg_version = int32_t(block.version);
        // When no image configuration was taken, cut_flag is still the caller's zero. Version 0
        // with cut_flag 0 leaves word 0 and no copy; version 0 with cut_flag 1, or version 2 with
        // either, is copied and leaves word -1.
        if (block.version != 0 || info->aic_image_cfg.cut_flag != 0) {
            if (!reader.holds(block, sizeof info->aic_detect_result, kDetectResult))
                return OFFLINE_PIC_RAW_DATA_INFO_ERR;
            std::memcpy(&info->aic_detect_result, block.payload(), sizeof info->aic_detect_result);
            versions.aic_pcm_cfg_version = kRefused;
        }
        info->has_pic_aic_detect_result_flag = 1;
    }

    // acc_data_len comes from the payload size, not from alg_data_len in the head: a payload of
    // 1104 bytes with the 80-byte head gives 1024.
    const BlockRead algorithm{9, kAccAlg, "acc_alg_cfg", false, true, 0, &versions.acc_alg_cfg_version,
                              &info->acc_alg_cfg.acc, sizeof info->acc_alg_cfg.acc, &info->has_acc_alg_cfg_flag,
                              &info->acc_alg_cfg.acc_data_len, &info->acc_alg_cfg.acc_data_address};
    if (const int failed = takeBlock(reader, directoryPosition, directory, algorithm))
        return failed;

    // Read last and unable to fail, so a trailer problem shows up only in its flag and version
    // word.
    readTrailer(bytes, info);
    return 0;
}

// Runs both stages in order, the second starting where the first found the data to end. Nothing is
// cleared here, so the caller must pass a zeroed record: flags and words of blocks that are not
// found keep their old values.
extern "C" int Offline_Aic_Pic_Decompose(const char *buffer, int length, OFFLINE_AIC_PIC_INFO *info)
{
    OFFLINE_LOG_DEBUG("===================Decompose AIC_PIC START==================\n");
    // The buffer is examined before the record, so a call with both null is reported as a buffer
    // error.
    if (const int refused = offlinepic::refuseBuffer(buffer, length == 0, __func__))
        return refused;
    if (!info) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_OUTPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_OUTPUT_PIC_INFO_ERR;
    }
    int position = 0;
    int directoryPosition = 0;
    // The stage's own code is replaced: a file without usable JPEGs also comes back as
    // OFFLINE_PIC_THM_VIS_RAW_ERR, and only the log lines tell the cases apart.
    if (Offline_Aic_Pic_Decompose_Thm_Vis_Raw(buffer, length, &position, &directoryPosition, info) != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Decompose_Thm_Vis_Raw ERROR.\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    // The first stage guarantees a directoryPosition no greater than length, so this address is at
    // most one past the end of the buffer; the second stage checks the room behind it before
    // reading.
    if (Offline_Aic_Pic_Decompose_Add_Data_Info(buffer, buffer + directoryPosition, directoryPosition, length, info) !=
        0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Decompose_Raw_Data_Info_Header ERROR.\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    traceFlags(info);
    OFFLINE_LOG_DEBUG("===================Decompose AIC_PIC END==================\n");
    return 0;
}
