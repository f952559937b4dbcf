/*
 * Reads a thermal picture buffer into a record in two stages that must run in order. The first
 * finds the leading JPEGs and the raw data, and yields the position of the byte after them. The
 * second expects the block directory at that position and reaches the blocks through entries whose
 * offsets count from it. Block heads are copied, but JPEGs, raw data and variable block parts stay
 * as pointers into the caller's buffer, which must outlive their use. A failure ends the reading
 * and leaves the fields already filled as they are.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::kTrailerSize;
using offlinepic::PicBytes;
using offlinepic::readU32;

namespace offlineimage {

// Resolves a directory entry and classifies what it points at. With the directory at 5000, an
// entry offset of 300 gives a block at 5300. Only the block header is checked against the buffer
// here, so callers must check the payload themselves. *block is left untouched for Absent and
// Outside.
Lookup ThermalFile::lookUp(const unsigned char *entryBytes, uint8_t type, uint32_t magic, Block *block) const
{
    const offlinepic::Entry entry = offlinepic::readEntry(entryBytes);
    if (entry.absent())
        return Lookup::Absent;
    const int64_t start = m_directory + entry.offset;
    if (!m_bytes.contains(start, kBlockHeaderSize)) {
        OFFLINE_LOG_ERROR("block of type %d at off_line_data_offset=%u lies outside the buffer\n", type, entry.offset);
        return Lookup::Outside;
    }
    const unsigned char *header = m_bytes.at(start);
    *block = Block{header, entry.length, readU32(header + 4), readU32(header + 8)};
    // *block is already filled by now, because takeBlock goes on to use it for non-strict blocks
    // even after WrongType or WrongMagic.
    if (entry.type != type)
        return Lookup::WrongType;
    if (readU32(header) != magic)
        return Lookup::WrongMagic;
    return Lookup::Present;
}

} // namespace offlineimage

namespace {

// How one block of the main directory is read.
struct BlockRead {
    // Index of the directory entry, independent of the order in which blocks are read: entry 4 is
    // taken before entry 3.
    int entry;
    uint8_t type;
    uint32_t magic;
    bool mandatory;        // absent: the stage fails
    bool strict;           // a wrong type byte or magic fails; otherwise the block is read all the same
    uint32_t alsoAccepted; // a version accepted beside 0
    bool versionFails;     // a refused version fails the stage; otherwise the block is passed over
    // Receives the block's version, or kRefused when that version is not accepted. It keeps its
    // old value when the block is absent or fails the lookup.
    int32_t *word;
    void *head;
    // May be 0 with a null head, as for the calibration block, which is all variable data.
    int64_t headSize;
    uint8_t *flag;
    uint32_t *dataLength; // for blocks with a variable part behind the head, else null
    const char **dataAddress;
};

// True when the block was taken or passed over.
bool takeBlock(const ThermalFile &file, const unsigned char *directory, const BlockRead &read)
{
    Block block;
    switch (file.lookUp(entryOf(directory, read.entry), read.type, read.magic, &block)) {
    case Lookup::Absent:
        // An optional block that is absent leaves its version word, flag and data fields
        // unchanged.
        return !read.mandatory;
    case Lookup::Outside:
        return false;
    case Lookup::WrongType:
    case Lookup::WrongMagic:
        // A non-strict block carries on to the version and bounds checks as if its type and magic
        // had matched.
        if (read.strict)
            return false;
        break;
    case Lookup::Present:
        break;
    }
    *read.word = int32_t(block.version);
    // Version 0 is accepted for every block; an alsoAccepted of 0 therefore adds nothing.
    if (block.version != 0 && block.version != read.alsoAccepted) {
        *read.word = kRefused;
        // No payload is taken from a refused block, so the length and address are cleared rather
        // than left with earlier values. The flag is not set.
        if (read.dataLength) {
            *read.dataLength = 0;
            *read.dataAddress = nullptr;
        }
        return !read.versionFails;
    }
    // The entry's length covers the block header, the head and the data. A length of 144 with a
    // 28-byte header and a 16-byte head leaves 100 data bytes. Blocks without a variable part
    // ignore the entry's length and need only their head to fit.
    const int64_t dataLength = read.dataLength ? int64_t(block.entryLength) - kBlockHeaderSize - read.headSize : 0;
    // A negative result means the entry is too short for its own header and head; it is ruled out
    // before the sum goes to the bounds check.
    if (dataLength < 0 || !file.holds(block.payload(), read.headSize + dataLength)) {
        OFFLINE_LOG_ERROR("block of type %d with off_line_data_len=%u runs past the buffer\n", read.type,
                          block.entryLength);
        return false;
    }
    if (read.headSize > 0)
        std::memcpy(read.head, block.payload(), size_t(read.headSize));
    // Must follow the copy above: for the remark blocks these two fields are members of the
    // structure that the head was copied into, and the values derived here have to be the ones
    // that stay.
    if (read.dataLength) {
        *read.dataLength = uint32_t(dataLength);
        *read.dataAddress = reinterpret_cast<const char *>(block.payload() + read.headSize);
    }
    *read.flag = 1;
    return true;
}

// Kept apart from takeBlock because the payload goes to its own parser. The block is mandatory:
// every outcome but Present fails, and absence also marks the version as refused.
bool readTempBlock(const ThermalFile &file, const unsigned char *directory, OFFLINE_PIC_INFO *info)
{
    Block block;
    switch (file.lookUp(entryOf(directory, 0), EN_OFF_LINE_DATA_TEMP_PARAM, TEMP_PARAM_INFO_MAGIC_HEAD, &block)) {
    case Lookup::Absent:
        info->version_info.temp_cfg_version = kRefused;
        return false;
    case Lookup::Present:
        return readTempParam(file, block, info);
    default:
        return false;
    }
}

// Finds the trailer by counting back from the end of the buffer, not through the directory, so the
// given length must end exactly where the picture ends. A missing or refused trailer only marks
// the version and does not fail the decomposition.
void readTrailer(const PicBytes &bytes, OFFLINE_PIC_INFO *info)
{
    if (bytes.size() < kTrailerSize) {
        info->version_info.offine_pic_identify_version = kRefused;
        return;
    }
    const unsigned char *trailer = bytes.at(bytes.size() - kTrailerSize);
    const uint32_t version = readU32(trailer + 8);
    info->version_info.offine_pic_identify_version = int32_t(version);
    if (readU32(trailer) != OFFINE_PIC_IDENTIFY_MAGIC_HEAD || version != 0) {
        info->version_info.offine_pic_identify_version = kRefused;
        OFFLINE_LOG_DEBUG("offline_pic has not identify,p_stDataHead->magic_head=0x%x\n", readU32(trailer));
        return;
    }
    std::memcpy(info->offine_pic_identify, trailer + kBlockHeaderSize, OFFLINE_PIC_IDENTIFY_FORM_SIZE);
    info->has_pic_identify_flag = 1;
}

} // namespace

// Step 1: the JPEGs and the raw block. *directoryPosition is the byte after the raw data.
int Offline_Pic_Decompose_Thm_Vis_Raw(const char *buffer, int length, int64_t *directoryPosition,
                                      OFFLINE_PIC_INFO *info)
{
    const PicBytes bytes(buffer, length);
    offlinepic::FrontJpegs jpegs;
    if (!offlinepic::findFrontJpegs(bytes, 0, &jpegs)) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n");
        return OFFLINE_PIC_THM_JPEG_ERR;
    }
    // The JPEG fields are stored before the raw block is looked for, so a plain JPEG file returns
    // an error but still has them filled.
    info->thermal_JPEG.length = uint32_t(jpegs.first.length);
    info->thermal_JPEG.address = buffer + jpegs.first.start;
    info->has_thermal_JPEG_flag = 1;
    if (jpegs.hasVisible) {
        info->visible_JPEG.length = uint32_t(jpegs.visible.length);
        info->visible_JPEG.address = buffer + jpegs.visible.start;
        info->has_visible_JPEG_flag = 1;
    } else {
        OFFLINE_LOG_DEBUG("Not found visible_JPEG!\n");
    }
    const int64_t position = jpegs.end;
    if (position >= bytes.size()) {
        OFFLINE_LOG_ERROR("Normal JPEG file, do not have any useful thermal infomations!\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    // With fewer than 4 bytes left, 0 stands in for the magic instead of a read past the end.
    const uint32_t magic = bytes.contains(position, 4) ? readU32(bytes.at(position)) : 0;
    if (magic != IMAGE_RAW_DATA_MAGIC_HEAD) {
        OFFLINE_LOG_ERROR("IMAGE_RAW_DATA_MAGIC_HEAD != magic\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    if (!bytes.contains(position + 4, kRawHeaderSize)) {
        OFFLINE_LOG_DEBUG("shift >= length\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    std::memcpy(&info->ifr_raw_pack_header, bytes.at(position + 4), kRawHeaderSize);
    info->rawData.raw_data_len = info->ifr_raw_pack_header.totalLen;
    info->rawData.raw_data_address = buffer + position + 4 + kRawHeaderSize;
    info->has_rawData_flag = 1;
    // 43 is the 4 magic bytes plus the 40-byte header, less one. With position 1000 and 200 raw
    // bytes, the last raw byte is at 1243 and the directory at 1244. The length is widened first
    // so that the sum cannot wrap in 32 bits. The raw data fields are already set, so they may be
    // relied on only when this stage returns 0.
    const int64_t lastRawByte = position + 43 + int64_t(info->rawData.raw_data_len);
    if (lastRawByte >= bytes.size()) {
        OFFLINE_LOG_DEBUG("shift >= length\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    *directoryPosition = lastRawByte + 1;
    return 0;
}

// Step 2: the block directory, its blocks and the trailer.
int Offline_Pic_Decompose_Raw_Data_Info_Header(const char *buffer, int length, int64_t directoryPosition,
                                               OFFLINE_PIC_INFO *info)
{
    const ThermalFile file(buffer, length, directoryPosition);
    // The bounds test has to come first, since the magic is read only if the whole directory fits.
    if (!file.bytes().contains(directoryPosition, kDirectorySize) ||
        readU32(file.bytes().at(directoryPosition)) != RAW_DATA_INFO_MAGIC_HEAD) {
        OFFLINE_LOG_DEBUG("RAW_DATA_INFO_MAGIC_HEAD != p_raw_data_info_header->raw_data_info_head\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    const unsigned char *directory = file.bytes().at(directoryPosition);
    OFFLINE_PIC_VERSION_INFO &versions = info->version_info;

    if (!readTempBlock(file, directory, info))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    const BlockRead device{1, EN_OFF_LINE_DATA_DEVICE_INFO, DEVICE_INFO_MAGIC_HEAD, true, true, 0, true,
                           &versions.device_info_version, &info->device_info, sizeof info->device_info,
                           &info->has_device_info_flag, nullptr, nullptr};
    if (!takeBlock(file, directory, device))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    // Gets only the record, so it has to run after the two mandatory blocks above have filled it.
    lookUpTempRange(info);

    OFFLINE_CALIBRATION_FILE &calibration = info->calibration_file[0];
    // The coordinate block tolerates a wrong type or magic but fails on a refused version; the
    // remark blocks do the reverse. The calibration block must be present, yet a refused version
    // is passed over and leaves its flag unset.
    const BlockRead blocks[] = {
        {2, EN_OFF_LINE_DATA_COORDINATE, COORDINATE_PARAM_MAGIC_HEAD, false, false, 0x10000, true,
         &versions.dsp_fusion_params_version, &info->dsp_fusion_params, sizeof info->dsp_fusion_params,
         &info->has_fusion_info_flag, nullptr, nullptr},
        {4, EN_OFF_LINE_DATA_TEXT_REAMARK, TEXT_RAMARK_INFO_MAGIC_HEAD, false, true, 0, false,
         &versions.text_remark_info_version, &info->text_remark_info, kRemarkInfoSize, &info->has_text_remark_flag,
         &info->text_remark_info.text_file_length, &info->text_remark_info.text_file_address},
        {3, EN_OFF_LINE_DATA_AUDIO_RAMARK, AUDIO_RAMARK_INFO_MAGIC_HEAD, false, true, 0, false,
         &versions.audio_remark_info_version, &info->audio_remark_info, kRemarkInfoSize,
         &info->has_audio_remark_flag, &info->audio_remark_info.audio_file_length,
         &info->audio_remark_info.audio_file_address},
        {5, EN_OFF_LINE_DATA_CALIBRATION, CALIBRATION_INFO_MAGIC_HEAD, true, true, 0, false,
         &versions.calibration_info_version, nullptr, 0, &info->has_calibration_info_flag,
         &calibration.calibration_file_length, &calibration.calibration_file_address},
    };
    for (const BlockRead &read : blocks)
        if (!takeBlock(file, directory, read))
            return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    // Follows the flag, so a calibration block passed over for its version adds no file to the
    // count.
    info->calibration_file_cnt = info->has_calibration_info_flag ? 1 : 0;

    if (!readExtend(file, directory, info))
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;

    // Both blocks are optional and read despite a wrong type or magic, but a version other than 0
    // fails the stage.
    const BlockRead trailing[] = {
        {7, EN_OFF_LINE_DATA_BODY_PARAM, BODY_PARAM_INFO_MAGIC_HEAD, false, false, 0, true,
         &versions.body_param_info_version, &info->body_param, sizeof info->body_param,
         &info->has_body_param_info_flag, nullptr, nullptr},
        {8, EN_OFF_LINE_DATA_BIOS_INFO, BIOS_INFO_MAGIC_HEAD, false, false, 0, true, &versions.bios_info_version,
         info->bios_info, sizeof info->bios_info, &info->has_bios_info_flag, nullptr, nullptr},
    };
    for (const BlockRead &read : trailing)
        if (!takeBlock(file, directory, read))
            return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    readTrailer(file.bytes(), info);
    return 0;
}

// Flags are only ever set to 1 by the steps here, not reset, so the caller should pass a zeroed
// record for an unset flag to mean that a part is absent.
extern "C" unsigned char Offline_Pic_Decompose_V2(const char *buffer, int length, OFFLINE_PIC_INFO *info)
{
    OFFLINE_LOG_DEBUG("===================Decompose START==================\n");
    if (const int refused = offlinepic::refuseBuffer(buffer, length == 0, __func__))
        return static_cast<unsigned char>(refused);
    if (!info) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_OUTPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_OUTPUT_PIC_INFO_ERR;
    }
    int64_t directoryPosition = 0;
    // The stage's own code is replaced: a missing JPEG, OFFLINE_PIC_THM_JPEG_ERR inside the stage,
    // reaches the caller as OFFLINE_PIC_THM_VIS_RAW_ERR, and only the log tells the two apart.
    if (Offline_Pic_Decompose_Thm_Vis_Raw(buffer, length, &directoryPosition, info) != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Decompose_Thm_Vis_Raw ERROR.\n");
        return OFFLINE_PIC_THM_VIS_RAW_ERR;
    }
    if (Offline_Pic_Decompose_Raw_Data_Info_Header(buffer, length, directoryPosition, info) != 0) {
        OFFLINE_LOG_ERROR("Offline_Pic_Decompose_Raw_Data_Info_Header ERROR.\n");
        return OFFLINE_PIC_RAW_DATA_INFO_ERR;
    }
    OFFLINE_LOG_DEBUG("===================Decompose END==================\n");
    return 0;
}
