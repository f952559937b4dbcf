/*
 * Builds a radiometric picture file in the caller's buffer from a filled record. writeFile puts
 * down the JPEGs, the raw block, an empty directory, the data blocks and a trailer, in that order.
 * A ThermalWriter carries the write position, while a DirectoryImage gathers entries and a running
 * total in memory. Space for the directory is reserved early but filled last, because its entries
 * and total are known only once the blocks are out. The put methods do not check capacity, so room
 * has to be asked before them.
 */
#include "OfflineImageWriter.h"
#include "OfflineLibLog.h"

#include <cstring>
#include <initializer_list>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::kDirectoryHeadSize;
using offlinepic::kEntrySize;
using offlinepic::writeU32;

namespace offlineimage {

// Tests whether amount more bytes fit between the write position and the capacity. A negative
// amount is refused too. The refusal is logged here, so callers only return their error code, and
// the position does not move.
bool ThermalWriter::room(int64_t amount) const
{
    if (amount >= 0 && m_position + amount <= m_capacity)
        return true;
    OFFLINE_LOG_ERROR_FOR("Offline_Pic_Generate_V2", "Input parameters error = <buf out of memmory>.\n");
    return false;
}

// Copies without a capacity check: the caller must already have had room confirm at least this
// many bytes.
void ThermalWriter::put(const void *data, int64_t size)
{
    // An empty piece may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        std::memcpy(m_file + m_position, data, size_t(size));
    m_position += size;
}

// Needs the same earlier room check as put, and a size that is not negative, because it is
// converted to size_t without a test.
void ThermalWriter::putZeros(int64_t size)
{
    std::memset(m_file + m_position, 0, size_t(size));
    m_position += size;
}

// The header is serialised into a local array and sent through put, so the position advances by
// kBlockHeaderSize. The callers pass a length that leaves the header itself out.
void ThermalWriter::putHeader(uint32_t magic, uint32_t length, uint32_t version)
{
    unsigned char header[kBlockHeaderSize];
    offlinepic::writeBlockHeader(header, magic, length, version);
    put(header, kBlockHeaderSize);
}

// The total starts at the directory's own size, so after the addToTotal calls it covers the
// directory plus its blocks.
DirectoryImage::DirectoryImage(uint32_t magic, int64_t size, int64_t position)
    : m_size(size), m_position(position), m_total(size)
{
    // Entries that are not set later stay all zero, which is how a block that was left out appears
    // in the file.
    std::memset(m_bytes, 0, sizeof m_bytes);
    writeU32(m_bytes, magic);
    // The directory size in units of four bytes: 120 bytes are stored as 30. It has to fit one
    // byte, so a directory must stay below 1024 bytes.
    m_bytes[5] = uint8_t(size / 4);
    m_bytes[6] = 1;
}

// Entries follow the 12-byte head at 12 bytes each, so index 2 starts at byte 36. The index is not
// checked and must lie within the size given to the constructor.
void DirectoryImage::setEntry(int index, uint8_t type, uint32_t length, uint32_t offset)
{
    offlinepic::writeEntry(m_bytes + kDirectoryHeadSize + kEntrySize * index, type, length, offset);
}

// Overwrites the reserved space at the remembered position without moving the writer. Call it
// after the last addToTotal, since the total is taken at this moment.
void DirectoryImage::place(ThermalWriter &writer) const
{
    unsigned char *target = writer.at(m_position);
    std::memcpy(target, m_bytes, size_t(m_size));
    // The total goes straight into the placed copy at byte 8; m_bytes keeps zero there, so the
    // method can stay const.
    writeU32(target + 8, uint32_t(m_total));
}

} // namespace offlineimage

namespace {

// Size of the fixed part of the temperature payload; the four rule arrays follow directly behind
// it.
constexpr int64_t kTempPayloadSize = 168;
// Combines kTempV12 (0x8000) with kTempCtrlCfg (2), matching the payload below, which carries
// temp_ctrl_cfg.
constexpr uint32_t kTempVersion = 0x8002;
constexpr uint32_t kFusionVersion = 0x10000;
// Inter-temperature rules hold fixed-point numbers with this many steps per unit: a stored 6144
// becomes 0.75.
constexpr float kInterUnit = 8192.0f;

// Array numbers are 0 point, 1 line, 2 polygon and 3 ellipse, here and in rulesOf. This is also
// the order of the arrays in the file. The result points into the record, so callers can write the
// count through it.
uint32_t *countOf(OFFLINE_PIC_INFO &info, int array)
{
    uint32_t *counts[] = {&info.point_rule_cnt, &info.line_rule_cnt, &info.polygon_rule_cnt, &info.ellipse_rule_cnt};
    return counts[array];
}

OFFLINE_TEMP_RULE *rulesOf(OFFLINE_PIC_INFO &info, int array)
{
    OFFLINE_TEMP_RULE *rules[] = {info.point_rules, info.line_rules, info.polygon_rules, info.ellipse_rules};
    return rules[array];
}

// The rule arrays rebuilt from the inter-temperature rules: counts from their four type counts,
// the enabled rules placed by region type, points normalised on the way when they are pixels.
void rebuildRuleArrays(OFFLINE_PIC_INFO &info)
{
    // Normalising changes points in place, so it runs on a copy and the caller's inter-temperature
    // rules keep their pixels. The count and rule arrays of the record itself are overwritten.
    OFFLINE_INTER_TEMP_RULE copy[OFFLINE_TEMP_RULE_SLOTS];
    const OFFLINE_INTER_TEMP_PARAM &inter = info.inter_temp_param;
    std::memcpy(copy, inter.rules, sizeof copy);
    // These counts are used as given and not recounted from the rules placed below, so each must
    // agree with the number of enabled rules of its type.
    const uint8_t typeCounts[] = {inter.point_rule_cnt, inter.line_rule_cnt, inter.polygon_rule_cnt,
                                  inter.ellipse_rule_cnt};
    for (int array = 0; array < 4; ++array)
        *countOf(info, array) = typeCounts[array];
    // Direction 1 turns pixels into the 0 to 1000 range, using the frame size from the raw header.
    // Points already normalised must skip this, or they would be scaled twice.
    if (inter.uRuleIsNormalized == 0)
        off_coord_normalization_raw_trans(copy, info.ifr_raw_pack_header.w, info.ifr_raw_pack_header.h, 1);
    OFFLINE_LOG_DEBUG("has_inter_temp_param_flag=1, uRuleIsNormalized=%d\n", inter.uRuleIsNormalized);
    // The next free slot of each target array.
    int placed[4] = {};
    for (int r = 0; r < inter.uRuleCount; ++r) {
        const OFFLINE_INTER_TEMP_RULE &from = copy[r];
        int array;
        switch (from.uRegionType) {
        case OFFLINE_POINT_TYPE:
            array = 0;
            break;
        case OFFLINE_RECTANGULAR_TYPE:
            array = 2;
            break;
        case OFFLINE_LINE_TYPE:
            array = 1;
            break;
        case OFFLINE_CIRCLE_TYPE:
            array = 3;
            break;
        // A rule of another region type has no target array and is dropped.
        default:
            continue;
        }
        // A disabled rule takes no slot, so the enabled ones are packed: of three line rules with
        // the middle one disabled, the first and third land in slots 0 and 1.
        if (from.uRuleEnable != 1)
            continue;
        OFFLINE_TEMP_RULE &to = rulesOf(info, array)[placed[array]++];
        // Relies on both rule types sharing the same layout in their first 36 bytes; a change to
        // either type's leading members breaks this copy.
        std::memcpy(&to, &from, 36); // id, enable, region type, switch byte, name
        to.emissivity = float(from.emissivity) / kInterUnit;
        to.distance = float(from.distance) / kInterUnit;
        to.reflect_temp = float(from.reflect_temp) / kInterUnit;
        to.point_count = from.point_count;
        std::memcpy(to.points, from.points, sizeof to.points);
    }
}

// Keeps the later copies inside the rule arrays and the block length small: with 255 slots, four
// full arrays take 4 x 255 x 92 = 93840 bytes.
bool ruleCountsFit(const OFFLINE_PIC_INFO &info)
{
    return info.point_rule_cnt <= OFFLINE_TEMP_RULE_SLOTS && info.line_rule_cnt <= OFFLINE_TEMP_RULE_SLOTS &&
           info.polygon_rule_cnt <= OFFLINE_TEMP_RULE_SLOTS && info.ellipse_rule_cnt <= OFFLINE_TEMP_RULE_SLOTS;
}

// "HIPT" in the V1_2_2 layout with its four rule arrays.
int writeTempBlock(ThermalWriter &writer, OFFLINE_PIC_INFO &info, DirectoryImage &directory)
{
    // The rebuild replaces the counts, so it has to come before they are checked and used for
    // offsets.
    if (info.has_inter_temp_param_flag == 1)
        rebuildRuleArrays(info);
    if (!ruleCountsFit(info)) {
        OFFLINE_LOG_ERROR("rule counts above %d\n", OFFLINE_TEMP_RULE_SLOTS);
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    // Starts cleared so that bytes not covered by one of the copies below are written as zero.
    unsigned char payload[kTempPayloadSize] = {};
    std::memcpy(payload, &info.temp_param, sizeof info.temp_param);
    // Array offsets count from the start of the block header, not from the payload.
    uint32_t offset = uint32_t(kBlockHeaderSize + kTempPayloadSize);
    // Fills four counts from payload byte 64 and four offsets from byte 80. With 2 point rules and
    // 1 polygon rule, the offsets past the header are 168, 352, 352 and 444. An empty array
    // therefore shares its offset with the next one.
    for (int array = 0; array < 4; ++array) {
        writeU32(payload + 64 + 4 * array, *countOf(info, array));
        writeU32(payload + 80 + 4 * array, offset);
        offset += uint32_t(kTempRuleSize) * *countOf(info, array);
    }
    std::memcpy(payload + 96, &info.agc_param, sizeof info.agc_param);
    std::memcpy(payload + 108, info.further_bytes, sizeof info.further_bytes);
    std::memcpy(payload + 112, &info.temp_ctrl_cfg, sizeof info.temp_ctrl_cfg);
    // After the loop the offset lies just past the last array, which makes it the length of the
    // whole block.
    const uint32_t length = offset;
    if (!writer.room(kBlockHeaderSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // The entry must be set before the header is written, while the writer still stands at the
    // block's start. Its length includes the header, whereas the header's own length field does
    // not.
    directory.setEntry(0, EN_OFF_LINE_DATA_TEMP_PARAM, length, writer.offset());
    writer.putHeader(TEMP_PARAM_INFO_MAGIC_HEAD, length - uint32_t(kBlockHeaderSize), kTempVersion);
    if (!writer.room(int64_t(length) - kBlockHeaderSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    writer.put(payload, kTempPayloadSize);
    // The arrays must go out in the order in which the offsets were computed; an empty one writes
    // nothing.
    for (int array = 0; array < 4; ++array)
        writer.put(rulesOf(info, array), kTempRuleSize * *countOf(info, array));
    directory.addToTotal(length);
    return 0;
}

// A block of the main directory: header and payload pieces, after one capacity check.
struct Piece {
    // May be null when size is 0, as put then copies nothing.
    const void *data;
    int64_t size;
};

// Writes head and data back to back as one payload. The single capacity check covers header and
// both pieces, so a block that does not fit leaves neither bytes nor an entry behind.
int writeBlock(ThermalWriter &writer, DirectoryImage &directory, int entry, uint8_t type, uint32_t magic,
               uint32_t version, Piece head, Piece data)
{
    const int64_t length = kBlockHeaderSize + head.size + data.size;
    if (!writer.room(length))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    directory.setEntry(entry, type, uint32_t(length), writer.offset());
    writer.putHeader(magic, uint32_t(head.size + data.size), version);
    writer.put(head.data, head.size);
    writer.put(data.data, data.size);
    directory.addToTotal(length);
    return 0;
}

// Whether every {length, pointer} pair that the writer will copy has its bytes.
bool pointersUsable(const OFFLINE_PIC_INFO &info)
{
    // One row per optional part. A part whose flag is off is ignored, and a null address is
    // accepted with length 0. Of the calibration files only the first is considered, as in
    // writeFile.
    const struct {
        bool used;
        uint32_t length;
        const char *address;
    } parts[] = {
        {info.has_thermal_JPEG_flag == 1, info.thermal_JPEG.length, info.thermal_JPEG.address},
        {info.has_visible_JPEG_flag == 1, info.visible_JPEG.length, info.visible_JPEG.address},
        {info.has_rawData_flag == 1, info.rawData.raw_data_len, info.rawData.raw_data_address},
        {info.has_text_remark_flag == 1, info.text_remark_info.text_file_length,
         info.text_remark_info.text_file_address},
        {info.has_audio_remark_flag == 1, info.audio_remark_info.audio_file_length,
         info.audio_remark_info.audio_file_address},
        {info.has_calibration_info_flag == 1 && info.calibration_file_cnt > 0,
         info.calibration_file[0].calibration_file_length, info.calibration_file[0].calibration_file_address},
    };
    for (const auto &part : parts)
        if (part.used && part.length > 0 && !part.address)
            return false;
    return true;
}

// Returns 0 or the first error code. An error can leave part of the file in the buffer, with the
// directory still zero because it is placed at the very end.
int writeFile(ThermalWriter &writer, OFFLINE_PIC_INFO &info)
{
    if (!pointersUsable(info)) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    // The thermal JPEG comes before the visible one, with no header or length between them; an
    // absent one appears as null and is skipped.
    for (const OFFLINE_PIC_JPEG_INFO *jpeg : {info.has_thermal_JPEG_flag == 1 ? &info.thermal_JPEG : nullptr,
                                              info.has_visible_JPEG_flag == 1 ? &info.visible_JPEG : nullptr}) {
        if (!jpeg)
            continue;
        if (!writer.room(jpeg->length))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        writer.put(jpeg->address, jpeg->length);
    }
    if (info.has_rawData_flag == 1) {
        const uint32_t rawLength = info.rawData.raw_data_len;
        // Asks for magic, header, raw data and the directory behind them at once: 655360 raw bytes
        // need 655524. The 64-bit conversion keeps a large length from wrapping.
        if (!writer.room(4 + kRawHeaderSize + int64_t(rawLength) + kDirectorySize))
            return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
        OFFLINE_IFR_RAW_PACK_HEADER header = info.ifr_raw_pack_header;
        // raw_data_len decides how many bytes are copied, so a differing totalLen is corrected to
        // it. The correction is made in a local copy and the caller's header stays as it was.
        if (header.totalLen != rawLength) {
            OFFLINE_LOG_ERROR("raw_data_len=%d != totalLen=%d!\n", int(rawLength), int(header.totalLen));
            header.totalLen = rawLength;
        }
        writer.putU32(IMAGE_RAW_DATA_MAGIC_HEAD);
        writer.put(&header, kRawHeaderSize);
        writer.put(info.rawData.raw_data_address, rawLength);
    }
    // Needed again here because a record without raw data has not passed the check above.
    if (!writer.room(kDirectorySize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // The position has to be captured, for the image and for the writer's offsets, before the
    // zeros move it on.
    DirectoryImage directory(RAW_DATA_INFO_MAGIC_HEAD, kDirectorySize, writer.position());
    writer.setDirectory(writer.position());
    writer.putZeros(kDirectorySize);

    int failed = 0;
    if (info.has_temp_info_flag == 1 && (failed = writeTempBlock(writer, info, directory)) != 0)
        return failed;
    // An absent block yields 0 just like a written one, so the chains below run on until the first
    // real error, which stays in failed.
    const auto block = [&](bool present, int entry, uint8_t type, uint32_t magic, uint32_t version, Piece head,
                           Piece data) {
        return present ? writeBlock(writer, directory, entry, type, magic, version, head, data) : 0;
    };
    const OFFLINE_AIC_TEXT_REMARK_INFO &text = info.text_remark_info;
    const OFFLINE_AIC_AUDIO_REMARK_INFO &audio = info.audio_remark_info;
    const OFFLINE_CALIBRATION_FILE &calibration = info.calibration_file[0];
    // Blocks are written in the order of entries 1, 2, 4, 3, 5, so text precedes audio in the file
    // although its entry index is higher. A remark block holds the 16-byte info and then the
    // file's bytes; a remark or calibration file of length 0 gets no block.
    if ((failed = block(info.has_device_info_flag == 1, 1, EN_OFF_LINE_DATA_DEVICE_INFO, DEVICE_INFO_MAGIC_HEAD, 0,
                        {&info.device_info, sizeof info.device_info}, {nullptr, 0})) ||
        (failed = block(info.has_fusion_info_flag == 1, 2, EN_OFF_LINE_DATA_COORDINATE, COORDINATE_PARAM_MAGIC_HEAD,
                        kFusionVersion, {&info.dsp_fusion_params, sizeof info.dsp_fusion_params}, {nullptr, 0})) ||
        (failed = block(info.has_text_remark_flag == 1 && text.text_file_length > 0, 4, EN_OFF_LINE_DATA_TEXT_REAMARK,
                        TEXT_RAMARK_INFO_MAGIC_HEAD, 0, {&text, kRemarkInfoSize},
                        {text.text_file_address, text.text_file_length})) ||
        (failed = block(info.has_audio_remark_flag == 1 && audio.audio_file_length > 0, 3,
                        EN_OFF_LINE_DATA_AUDIO_RAMARK, AUDIO_RAMARK_INFO_MAGIC_HEAD, 0, {&audio, kRemarkInfoSize},
                        {audio.audio_file_address, audio.audio_file_length})) ||
        (failed = block(info.has_calibration_info_flag == 1 && info.calibration_file_cnt > 0 &&
                            calibration.calibration_file_length > 0,
                        5, EN_OFF_LINE_DATA_CALIBRATION, CALIBRATION_INFO_MAGIC_HEAD, 0, {nullptr, 0},
                        {calibration.calibration_file_address, calibration.calibration_file_length})))
        return failed;
    if (info.has_extend_info_flag == 1 && (failed = writeExtend(writer, info, directory)) != 0)
        return failed;
    if ((failed = block(info.has_body_param_info_flag == 1, 7, EN_OFF_LINE_DATA_BODY_PARAM, BODY_PARAM_INFO_MAGIC_HEAD,
                        0, {&info.body_param, sizeof info.body_param}, {nullptr, 0})) ||
        (failed = block(info.has_bios_info_flag == 1, 8, EN_OFF_LINE_DATA_BIOS_INFO, BIOS_INFO_MAGIC_HEAD, 0,
                        {info.bios_info, sizeof info.bios_info}, {nullptr, 0})))
        return failed;

    if (!writer.room(offlinepic::kTrailerSize))
        return OFFLINE_PIC_BUF_OUT_OF_MEMORY_ERR;
    // The trailer gets no directory entry and is not added to the directory's total.
    writer.putHeader(OFFINE_PIC_IDENTIFY_MAGIC_HEAD, OFFLINE_PIC_IDENTIFY_FORM_SIZE, 0);
    writer.put(get_offine_pic_identify_form_table(OFFLINE_PIC_TYPE_RADIOMETRIC), OFFLINE_PIC_IDENTIFY_FORM_SIZE);
    // Must follow the last block, since entries and total are final only now.
    directory.place(writer);
    return 0;
}

} // namespace

// On entry *length is the buffer's capacity, on success the number of bytes written; after an
// error it is unchanged. The record is not const because its rule arrays may be rebuilt on the
// way.
extern "C" int Offline_Pic_Generate_V2(OFFLINE_PIC_INFO *info, char *buffer, int *length)
{
    OFFLINE_LOG_DEBUG("===================Generate START==================\n");
    // The null test on length comes first in the condition, so *length is read only through a
    // valid pointer.
    if (const int refused = offlinepic::refuseBuffer(buffer, !length || *length <= 0, __func__))
        return refused;
    if (!info) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_INPUT_PIC_INFO_ERR>.\n");
        return OFFLINE_PIC_INPUT_PIC_INFO_ERR;
    }
    ThermalWriter writer(reinterpret_cast<unsigned char *>(buffer), *length);
    if (const int failed = writeFile(writer, *info))
        return failed;
    *length = int(writer.position());
    OFFLINE_LOG_DEBUG("cur offline total length is =%d\n", *length);
    OFFLINE_LOG_DEBUG("===================Generate END==================\n");
    return 0;
}
