/*
 * Builds a complete acoustic picture file in the caller's buffer, front to back: JPEGs, an
 * optional raw or PCM data block, a block directory, typed blocks, the extend block and an
 * identifying trailer. Offline_Aic_Pic_Generate validates its input and runs the stages in file
 * order on one FileWriter, which holds the position and a private copy of the directory. The
 * directory is first written as a placeholder, because its entries and total length are known only
 * once the blocks are down, and closeDirectory overwrites it at the end.
 */
#include "OfflineImageAicInternal.h"
#include "OfflineLibLog.h"
#include "OfflinePicContainer.h"

#include <cstring>
#include <initializer_list>
#include <utility>

using namespace offlineaic;
using offlinepic::kBlockHeaderSize;
using offlinepic::kDirectoryHeadSize;
using offlinepic::kEntrySize;
using offlinepic::kTrailerSize;
using offlinepic::readU32;
using offlinepic::writeU32;

namespace {

// A borrowed run of bytes. The data may be null when size is 0, because put then copies nothing.
struct Piece {
    const void *data;
    int64_t size;
};

// The destination, filled front to back, and the block directory that describes it.
class FileWriter
{
public:
    FileWriter(void *destination, int capacity)
        : m_file(static_cast<unsigned char *>(destination)), m_capacity(capacity)
    {
    }

    // Whether amount more bytes fit; logs the failure line when not.
    bool room(int64_t amount) const
    {
        // Only tests the space and reserves nothing, so each writer must ask for everything it is
        // about to write. The sum is made in 64 bits, so a large 32-bit length cannot wrap.
        if (m_position + amount <= m_capacity)
            return true;
        OFFLINE_LOG_ERROR_FOR("Offline_Aic_Pic_Generate", "Input parameters error = <buf out of memmory>.\n");
        return false;
    }

    // Does no bounds check of its own; room must have succeeded first. A size of 0 is skipped,
    // which keeps a null address away from memcpy.
    void put(const void *data, int64_t size)
    {
        if (size > 0)
            std::memcpy(m_file + m_position, data, size_t(size));
        m_position += size;
    }

    // Copies the value in the machine's own byte order.
    void putU32(uint32_t value) { put(&value, sizeof value); }

    // For code that writes in place: fill the bytes at here(), then call advance by the same
    // amount, or the next write lands on top of them.
    unsigned char *here() { return m_file + m_position; }
    const unsigned char *end() const { return m_file + m_capacity; }
    int64_t position() const { return m_position; }
    void advance(int64_t size) { m_position += size; }

    // The directory placeholder; offsets count from its first byte.
    void openDirectory()
    {
        // Starts the directory afresh, so setEntry may only be called after this. The caller
        // checks the room for kDirectorySize.
        std::memset(m_directory, 0, sizeof m_directory);
        writeU32(m_directory, RAW_DATA_INFO_MAGIC_HEAD);
        // The directory's size in units of four bytes: 160 bytes would be stored as 40. One byte
        // holds this, so the directory cannot grow beyond 1020 bytes.
        m_directory[5] = uint8_t(kDirectorySize / 4);
        m_directory[6] = 1;
        writeU32(m_directory + 8, uint32_t(kDirectorySize));
        m_directoryPosition = m_position;
        put(m_directory, kDirectorySize);
        // Offset and total both start behind the directory itself, so the first block's entry
        // holds kDirectorySize.
        m_directoryOffset = kDirectorySize;
        m_directoryTotal = uint32_t(kDirectorySize);
    }

    // Changes only the private copy, which reaches the file in closeDirectory. It records the
    // current offset, so call it before the offset moves past the block.
    void setEntry(int index, uint8_t type, uint32_t length)
    {
        offlinepic::writeEntry(m_directory + kDirectoryHeadSize + kEntrySize * index, type, length,
                               uint32_t(m_directoryOffset));
    }

    // A typed block: its header, its payload pieces, its entry, and the running lengths.
    bool writeBlock(int entry, uint8_t type, uint32_t magic, uint32_t headerLength, uint32_t version,
                    std::initializer_list<Piece> pieces)
    {
        // The real size on disk, used for the room check and the directory entry. With a head of
        // 40 bytes and 100 bytes of data it is kBlockHeaderSize + 140. The headerLength argument
        // is stored as given and need not agree with it.
        int64_t length = kBlockHeaderSize;
        for (const Piece &piece : pieces)
            length += piece.size;
        // The whole block is checked before its first byte is written, so a block that does not
        // fit leaves no partial bytes and no entry.
        if (!room(length))
            return false;
        offlinepic::writeBlockHeader(here(), magic, headerLength, version);
        advance(kBlockHeaderSize);
        for (const Piece &piece : pieces)
            put(piece.data, piece.size);
        setEntry(entry, type, uint32_t(length));
        m_directoryOffset += length;
        m_directoryTotal += uint32_t(length);
        return true;
    }

    int64_t directoryOffset() const { return m_directoryOffset; }
    // The two amounts are separate because the extend block moves the offset as it grows but adds
    // its length to the total once, when it is finished.
    void addToDirectory(int64_t offsetAdvance, uint32_t totalAdvance)
    {
        m_directoryOffset += offsetAdvance;
        m_directoryTotal += totalAdvance;
    }

    void closeDirectory()
    {
        // Has to run after the last typed block. Until then the file holds the placeholder with
        // empty entries, which is also what a failed run leaves behind.
        writeU32(m_directory + 8, m_directoryTotal);
        std::memcpy(m_file + m_directoryPosition, m_directory, kDirectorySize);
    }

private:
    unsigned char *m_file;
    int64_t m_capacity;
    int64_t m_position = 0;
    unsigned char m_directory[kDirectorySize];
    int64_t m_directoryPosition = 0;
    // Where the next typed block goes, counted from the directory's first byte. While typed blocks
    // are written, m_directoryPosition plus this must equal m_position, or entries point at the
    // wrong bytes.
    int64_t m_directoryOffset = 0;
    // Length of the directory and its blocks together. The JPEGs and the data block in front and
    // the trailer behind are not part of it.
    uint32_t m_directoryTotal = 0;
};

// Every address the writer copies from must be there when its length asks for bytes.
bool addressesUsable(const OFFLINE_AIC_PIC_INFO *info)
{
    // A null address is accepted when the flag is not 1 or the length is 0, since nothing is
    // copied then.
    const auto missing = [](uint8_t flag, uint32_t length, const char *address) {
        return flag == 1 && length != 0 && !address;
    };
    // The PCM line passes the result of a comparison as its flag, because that data is selected by
    // has_raw_data_flag being 2 and the lambda tests for 1. Annotation text and PCM samples in the
    // extend info are not covered here; their generators check them.
    return !missing(info->has_aic_JPEG_flag, info->aic_JPEG.jpeg_len, info->aic_JPEG.jpeg_address) &&
           !missing(info->has_visible_JPEG_flag, info->visible_JPEG.jpeg_len, info->visible_JPEG.jpeg_address) &&
           !missing(info->has_raw_data_flag, info->rawData.raw_data_len, info->rawData.raw_data_address) &&
           !missing(info->has_raw_data_flag == 2, info->pcm_data.pcm_data_len, info->pcm_data.pcm_data_address) &&
           !missing(info->has_text_remark_flag, info->text_remark_info.text_file_length,
                    info->text_remark_info.text_file_address) &&
           !missing(info->has_audio_remark_flag, info->audio_remark_info.audio_file_length,
                    info->audio_remark_info.audio_file_address) &&
           !missing(info->has_pic_prpd_flag, info->prpd_info.prpd_length, info->prpd_info.prpd_address) &&
           !missing(info->has_acc_alg_cfg_flag, info->acc_alg_cfg.acc_data_len, info->acc_alg_cfg.acc_data_address);
}

bool writeJpegs(FileWriter &file, const OFFLINE_AIC_PIC_INFO *info)
{
    // The array order is the file order. The pictures come before the directory and get no entry
    // in it. A set flag with length 0 writes nothing and is no error.
    for (const auto &[flag, jpeg] : {std::pair{info->has_aic_JPEG_flag, &info->aic_JPEG},
                                     std::pair{info->has_visible_JPEG_flag, &info->visible_JPEG}}) {
        if (flag != 1)
            continue;
        if (!file.room(jpeg->jpeg_len))
            return false;
        file.put(jpeg->jpeg_address, jpeg->jpeg_len);
    }
    return true;
}

// Magic, header and data; the header carries the record's data length whatever its own length
// field says. roomBeyondData is what the room check asks for besides magic and data.
template <class Header>
bool putDataBlock(FileWriter &file, uint32_t magic, const Header &recordHeader, uint32_t Header::*lengthField,
                  uint32_t length, const char *data, int64_t roomBeyondData)
{
    // The 4 is the magic. roomBeyondData must be at least sizeof(Header), since put does not
    // check: for 1000 bytes of raw data the call asks for 4 + 1000 + 160 = 1164 bytes.
    if (!file.room(4 + int64_t(length) + roomBeyondData))
        return false;
    // The caller's record is const, so the length is corrected in a copy.
    Header header = recordHeader;
    header.*lengthField = length;
    file.putU32(magic);
    file.put(&header, sizeof header);
    file.put(data, length);
    return true;
}

bool writeDataBlock(FileWriter &file, const OFFLINE_AIC_PIC_INFO *info)
{
    // One flag selects the kind, so a file carries either raw data or PCM data. Values other than
    // 1 and 2 write nothing, and the block has no directory entry.
    if (info->has_raw_data_flag == 1) {
        OFFLINE_LOG_DEBUG("has_rawData_flag!\n");
        return putDataBlock(file, IMAGE_RAW_DATA_MAGIC_HEAD, info->rawData.ifr_raw_pack_header,
                            &OFFLINE_IFR_RAW_PACK_HEADER::totalLen, info->rawData.raw_data_len,
                            info->rawData.raw_data_address, 160);
    }
    if (info->has_raw_data_flag == 2) {
        OFFLINE_LOG_DEBUG("has_pcm_data_flag!\n");
        return putDataBlock(file, AIC_PCM_DATA_MAGIC_HEAD, info->pcm_data.pcm_pack_header,
                            &OFFLINE_AIC_PCM_PACK_HEADER::pcmDataLen, info->pcm_data.pcm_data_len,
                            info->pcm_data.pcm_data_address, 220);
    }
    OFFLINE_LOG_DEBUG("Not has_raw_data_flag!\n");
    return true;
}

// A typed block the writer may write: skipped with a trace when its flag is not set, or when the
// variable part that it has is empty.
struct BlockWrite {
    bool set;
    const char *notSetLine;
    // Index in the block directory, independent of the order in which blocks are written.
    int entry;
    uint8_t type;
    uint32_t magic;
    // Stored as given and kept apart from the pieces, because for some blocks it is not the sum of
    // their sizes.
    uint32_t headerLength;
    uint32_t version;
    Piece head;
    Piece data;
    const char *emptyLine; // null for a block without a variable part
};

bool writeIfSet(FileWriter &file, const BlockWrite &block)
{
    // A skipped block counts as success and its directory entry stays zero, so false from here
    // means only that the buffer is too small.
    if (!block.set) {
        OFFLINE_LOG_DEBUG("%s", block.notSetLine);
        return true;
    }
    // An empty variable part drops the fixed head too: a text remark with its flag set and a file
    // length of 0 leaves no block at all.
    if (block.emptyLine && block.data.size == 0) {
        // Here emptyLine is the format string itself and must contain exactly one %d for the 0.
        OFFLINE_LOG_DEBUG(block.emptyLine, 0);
        return true;
    }
    return file.writeBlock(block.entry, block.type, block.magic, block.headerLength, block.version,
                           {block.head, block.data});
}

// "HPRH" to "IRUA". The two remarks go in file order text, voice; their entries are 4 and 3.
bool writeLeadingBlocks(FileWriter &file, const OFFLINE_AIC_PIC_INFO *info)
{
    // The first kRemarkInfoSize bytes of this record and of the audio record go to the file as
    // they lie in memory, so reordering the members at their start would change the file format.
    const OFFLINE_AIC_TEXT_REMARK_INFO &text = info->text_remark_info;
    const OFFLINE_AIC_AUDIO_REMARK_INFO &audio = info->audio_remark_info;
    // The array order is the file order; the third value in each row is the directory entry.
    const BlockWrite blocks[] = {
        // The acoustic configuration's header length field is the header's own size.
        {info->has_acoustic_cfg_param_flag == 1, "Not acoustic_cfg_param!\n", 0, EN_OFF_LINE_ACOUSTIC_CFG_PARAM,
         ACOUSTIC_CFG_PARAM_MAGIC_HEAD, uint32_t(kBlockHeaderSize), 0,
         {&info->acoustic_cfg_param, sizeof info->acoustic_cfg_param}, {nullptr, 0}, nullptr},
        {info->has_device_info_flag == 1, "Not has_device_info_flag!\n", 1, EN_OFF_LINE_DATA_DEVICE_INFO,
         DEVICE_INFO_MAGIC_HEAD, sizeof info->device_info, 0, {&info->device_info, sizeof info->device_info},
         {nullptr, 0}, nullptr},
        {info->has_fusion_info_flag == 1, "Not has_fusion_info_flag!\n", 2, EN_OFF_LINE_DATA_COORDINATE,
         COORDINATE_PARAM_MAGIC_HEAD, sizeof info->dsp_fusion_params, 0x10000,
         {&info->dsp_fusion_params, sizeof info->dsp_fusion_params}, {nullptr, 0}, nullptr},
        {info->has_text_remark_flag == 1, "Not has_text_remark_flag!\n", 4, EN_OFF_LINE_DATA_TEXT_REAMARK,
         TEXT_RAMARK_INFO_MAGIC_HEAD, uint32_t(kRemarkInfoSize) + text.text_file_length, 0, {&text, kRemarkInfoSize},
         {text.text_file_address, text.text_file_length}, "source->text_remark_info.text_file_length=%d\n"},
        {info->has_audio_remark_flag == 1, "Not has_audio_remark_flag!\n", 3, EN_OFF_LINE_DATA_AUDIO_RAMARK,
         AUDIO_RAMARK_INFO_MAGIC_HEAD, uint32_t(kRemarkInfoSize) + audio.audio_file_length, 0,
         {&audio, kRemarkInfoSize}, {audio.audio_file_address, audio.audio_file_length},
         "source->audio_remark_info.audio_file_length=%d\n"},
    };
    for (const BlockWrite &block : blocks)
        if (!writeIfSet(file, block))
            return false;
    return true;
}

// "HMIE", its extend directory and sub-blocks. 0 or the call's failure code.
int writeExtendBlock(FileWriter &file, const OFFLINE_AIC_PIC_INFO *info)
{
    if (info->has_aic_extend_info_flag != 1) {
        OFFLINE_LOG_DEBUG("Not has_aic_extend_info_flag!\n");
        return 0;
    }
    const OFFLINE_AIC_EXTEND_INFO &extend = info->aic_extend_info;
    if (!file.room(kExtendBlockSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // The length in this header is that of the extend directory alone; the sub-blocks are not
    // counted in it.
    offlinepic::writeBlockHeader(file.here(), EXTEND_INFO_MAGIC_HEAD, uint32_t(kExtendDirectorySize), 0);
    file.advance(kBlockHeaderSize);
    // This directory is edited in place in the destination, unlike the block directory, so the
    // address must stay known until the last sub-block is written.
    unsigned char *extendDirectory = file.here();
    std::memset(extendDirectory, 0, kExtendDirectorySize);
    writeU32(extendDirectory, EXTEND_INFO_MAGIC_HEAD);
    extendDirectory[5] = uint8_t(kExtendDirectorySize / 4);
    extendDirectory[6] = 1;
    // The running length starts with the directory's own size, and each sub-block written below
    // adds its length.
    writeU32(extendDirectory + 8, uint32_t(kExtendDirectorySize));
    file.advance(kExtendDirectorySize);
    // The entry covers the header and the extend directory but not the sub-blocks. It must come
    // before addToDirectory, which moves the offset it records.
    file.setEntry(5, EN_OFF_LINE_EXTEND_PARAM_INFO, uint32_t(kExtendBlockSize));
    // The total is left alone for now; the last step of this function adds the complete length at
    // once.
    file.addToDirectory(kExtendBlockSize, 0);

    // "HRRH" and "MTMS" count their offsets from the block directory.
    const struct {
        bool present;
        int index;
        uint8_t type;
        uint32_t magic;
        const void *payload;
        uint32_t size;
        const char *absentLine;
    } tables[] = {
        {extend.has_acoustic_cfg_param_ex_flag == 1, 0, EN_OFF_LINE_ACOUSTIC_CFG_PARAM_EX, ACOUSTIC_PARAM_EX_MAGIC_HEAD,
         extend.st_acoustic_cfg_param_ex, sizeof extend.st_acoustic_cfg_param_ex,
         "Not has_acoustic_cfg_param_ex_flag!\n"},
        {extend.has_sensitivity_table_flag == 1, 1, EN_OFF_LINE_SENSITIVITY_MAPPING_TABLE,
         SENSITIVITY_MAPPING_TABLE_MAGIC_HEAD, extend.st_sensitivity_mapping_table,
         sizeof extend.st_sensitivity_mapping_table, "Not has_sensitivity_table_flag!\n"},
    };
    for (const auto &table : tables) {
        if (!table.present) {
            OFFLINE_LOG_DEBUG("%s", table.absentLine);
            continue;
        }
        const uint32_t length = uint32_t(kBlockHeaderSize) + table.size;
        if (!file.room(length))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        offlinepic::writeBlockHeader(file.here(), table.magic, table.size, 0);
        std::memcpy(file.here() + kBlockHeaderSize, table.payload, table.size);
        // Goes into the extend directory, yet takes its offset from the block directory's count.
        // The value is read before addToDirectory moves it past this sub-block.
        offlinepic::writeEntry(extendDirectory + kDirectoryHeadSize + kEntrySize * table.index, table.type, length,
                               uint32_t(file.directoryOffset()));
        writeU32(extendDirectory + 8, readU32(extendDirectory + 8) + length);
        file.advance(length);
        file.addToDirectory(length, 0);
    }
    OFFLINE_LOG_DEBUG("Refresh rawData Header succeed...\n");

    // The last three count their offsets from the extend directory.
    int extendOffset = int(file.here() - extendDirectory);
    // These flags count as set when they are not 0, while the flags above must be exactly 1. The
    // array order is the file order, and each generator fixes its own sub-entry index.
    const struct {
        bool present;
        int (*write)(unsigned char *, int *, const unsigned char *, const OFFLINE_AIC_PIC_INFO *);
        int failure;
        const char *failureLine;
    } writers[] = {
        {extend.has_gas_leak_ex_flag != 0, generate_gas_leak_param_ex, OFFLINE_PIC_GAS_LEAK_PARAM_EX_ERR,
         "generate_gas_leak_param_ex failed!\n"},
        {extend.define_label_remarks.has_define_label_remarks_flag != 0, generate_define_label_remarks,
         OFFLINE_PIC_EXTEND_SUB_BLOCK_ERR, "generate_define_label_remarks failed!\n"},
        {extend.has_glr_pcm_flag != 0, generate_glr_pcm_data_info, OFFLINE_PIC_EXTEND_SUB_BLOCK_ERR,
         "generate_glr_pcm_data_info failed!\n"},
    };
    for (const auto &writer : writers) {
        if (!writer.present)
            continue;
        const int before = extendOffset;
        // The generator writes straight into the destination and moves only extendOffset, so the
        // FileWriter's position is out of date until the advance below.
        const int result = writer.write(extendDirectory, &extendOffset, file.end(), info);
        // Lack of room is passed on under its own code; another failure is logged with the row's
        // line and returned as the row's code.
        if (result == OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR) {
            OFFLINE_LOG_ERROR_FOR("Offline_Aic_Pic_Generate", "Input parameters error = <buf out of memmory>.\n");
            return result;
        }
        if (result != 0) {
            OFFLINE_LOG_ERROR_FOR("Offline_Aic_Pic_Generate", "%s", writer.failureLine);
            return writer.failure;
        }
        // Brings position and directory offset level with what the generator wrote. If
        // extendOffset went from 400 to 520, both move by 120.
        file.advance(extendOffset - before);
        file.addToDirectory(extendOffset - before, 0);
    }
    // Byte 8 now holds the extend directory plus its sub-blocks, so with the block header added
    // the total grows by as much as the offset did in this function.
    file.addToDirectory(0, uint32_t(kBlockHeaderSize) + readU32(extendDirectory + 8));
    return 0;
}

// "MIIP" to "JDRA".
bool writeTrailingBlocks(FileWriter &file, const OFFLINE_AIC_PIC_INFO *info)
{
    const OFFLINE_AIC_PRPD_INFO &prpd = info->prpd_info;
    const OFFLINE_AIC_ACC_ALG_CFG &alg = info->acc_alg_cfg;
    OFFLINE_ACC algorithmHead = alg.acc;
    // A disagreement is logged and settled in favour of acc_data_len, the number of bytes really
    // copied: a head saying 500 with 480 bytes of data is written as 480. With no data the block
    // is skipped, so nothing needs settling.
    if (info->has_acc_alg_cfg_flag == 1 && alg.acc_data_len != 0 && algorithmHead.alg_data_len != alg.acc_data_len) {
        OFFLINE_LOG_ERROR_FOR("Offline_Aic_Pic_Generate", "acc_alg_cfg.acc_data_len ERROR.\n");
        algorithmHead.alg_data_len = alg.acc_data_len;
    }
    // Written in this order as entries 6 to 9. The algorithm row points at the corrected local
    // head, not at the caller's record.
    const BlockWrite blocks[] = {
        {info->has_pic_prpd_flag == 1, "Not has_pic_prpd_flag!\n", 6, EN_OFF_LINE_PRPD_INFO,
         PRPD_IMAGE_INFO_MAGIC_HEAD, uint32_t(sizeof prpd.prpd_head) + prpd.prpd_length, 0,
         {&prpd.prpd_head, sizeof prpd.prpd_head}, {prpd.prpd_address, prpd.prpd_length},
         "source->prpd_info.prpd_length=%d\n"},
        {info->has_pic_aic_image_cfg_flag == 1, "Not has_pic_aic_image_cfg_flag!\n", 7, EN_OFF_LINE_IMAGE_CFG,
         AIC_IMAGE_CFG_MAGIC_HEAD, sizeof info->aic_image_cfg, 0, {&info->aic_image_cfg, sizeof info->aic_image_cfg},
         {nullptr, 0}, nullptr},
        {info->has_pic_aic_detect_result_flag == 1, "Not has_pic_aic_detect_result_flag!\n", 8,
         EN_OFF_LINE_DETECT_RESULT, AIC_DETECT_RESULT_MAGIC_HEAD, sizeof info->aic_detect_result, 1,
         {&info->aic_detect_result, sizeof info->aic_detect_result}, {nullptr, 0}, nullptr},
        // The header length field counts the record's whole 96-byte algorithm entry, not the 80
        // bytes written; readers go by the directory's length.
        {info->has_acc_alg_cfg_flag == 1, "Not has_acc_alg_cfg_flag!\n", 9, EN_OFF_LINE_ACC_ALG_CFG,
         AIC_ACC_ALG_MAGIC_HEAD, alg.acc_data_len + uint32_t(sizeof(OFFLINE_AIC_ACC_ALG_CFG)), 0,
         {&algorithmHead, sizeof algorithmHead}, {alg.acc_data_address, alg.acc_data_len},
         "source->acc_alg_cfg.acc_data_len=%d\n"},
    };
    for (const BlockWrite &block : blocks)
        if (!writeIfSet(file, block))
            return false;
    return true;
}

bool writeTrailer(FileWriter &file)
{
    // Asked once for header and form together; the writes below do not check again.
    if (!file.room(kTrailerSize))
        return false;
    const unsigned char *form = get_offine_pic_identify_form_table(OFFLINE_PIC_TYPE_ACOUSTIC);
    if (!form) {
        OFFLINE_LOG_ERROR_FOR("Offline_Aic_Pic_Generate", "pic_identify error\n");
        return false;
    }
    // The trailer gets no directory entry and is not added to the directory's total, so a reader
    // cannot find it through the directory.
    offlinepic::writeBlockHeader(file.here(), OFFINE_PIC_IDENTIFY_MAGIC_HEAD, OFFLINE_PIC_IDENTIFY_FORM_SIZE, 0);
    file.advance(kBlockHeaderSize);
    file.put(form, OFFLINE_PIC_IDENTIFY_FORM_SIZE);
    return true;
}

} // namespace

// On entry size->length is the capacity of destination in bytes; on success it becomes the number
// of bytes written. On failure it keeps the capacity, and destination may already hold part of a
// file.
extern "C" int Offline_Aic_Pic_Generate(const OFFLINE_AIC_PIC_INFO *info, void *destination,
                                        OFFLINE_AIC_PIC_SIZE_INFO *size)
{
    OFFLINE_LOG_DEBUG("===================Generate aic_pic START==================\n");
    if (!destination) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_BUF_ERR>.\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    if (!size || size->length <= 0) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_LENGTH_ERR>.\n");
        return OFFLINE_PIC_LENGTH_ERR;
    }
    if (!info || !addressesUsable(info)) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    FileWriter file(destination, size->length);
    // The order of the calls is the file layout, and the first failure stops the rest. The last
    // test is there because openDirectory writes without checking.
    if (!writeJpegs(file, info) || !writeDataBlock(file, info) || !file.room(kDirectorySize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    file.openDirectory();
    if (!writeLeadingBlocks(file, info))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    if (const int result = writeExtendBlock(file, info); result != 0)
        return result;
    if (!writeTrailingBlocks(file, info) || !writeTrailer(file))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // Only now are the entries and the total final; without this call a reader would find a
    // directory with no blocks.
    file.closeDirectory();
    // The cast loses nothing, because room keeps the position within a capacity that came from the
    // same length field.
    size->length = int32_t(file.position());
    OFFLINE_LOG_DEBUG("cur offline total length is =%d\n", size->length);
    OFFLINE_LOG_DEBUG("===================Generate END==================\n");
    return 0;
}
