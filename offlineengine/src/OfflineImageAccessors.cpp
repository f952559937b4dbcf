/*
 * Reads single items out of a thermal picture in the caller's memory without splitting the whole
 * file. Both working entry points step over the front JPEGs to the raw data block; one goes on to
 * the block directory and copies a typed block out, the other computes a position behind the
 * pixels and decodes one number there. Remark contents are handed out as pointers into the
 * caller's buffer, which must therefore outlive the output.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cstring>

using namespace offlineimage;
using offlinepic::kBlockHeaderSize;
using offlinepic::PicBytes;
using offlinepic::readU32;

namespace {

constexpr int OFFLINE_PIC_DATA_TYPE_ERR = 41;
constexpr int OFFLINE_PIC_GET_ADDITIONAL_HEADER_ERR = 42;
constexpr int OFFLINE_PIC_CHECK_AUDIOREMARK_ERR = 102;

enum HeaderKind { kRawHeader = 1, kDirectoryHeader = 2 };

// The raw header (kind 1, *offset the first raw-data byte) or the block directory (kind 2, *offset
// its position) of a thermal file; null when the file has none inside the buffer.
const unsigned char *sub_Offline_Pic_Get_Add_Data_Header(const PicBytes &bytes, int kind, int64_t *offset)
{
    offlinepic::FrontJpegs jpegs;
    if (!offlinepic::findFrontJpegs(bytes, 0, &jpegs)) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_THM_JPEG_ERR>.\n");
        return nullptr;
    }
    const int64_t position = jpegs.end;
    if (position >= bytes.size()) {
        OFFLINE_LOG_ERROR("Normal JPEG file, do not have any useful thermal infomations!\n");
        return nullptr;
    }
    // Magic and raw header are checked together, so the length field read below at header byte 24
    // is inside the buffer too.
    if (!bytes.contains(position, 4 + kRawHeaderSize) || readU32(bytes.at(position)) != IMAGE_RAW_DATA_MAGIC_HEAD) {
        OFFLINE_LOG_DEBUG("IMAGE_RAW_DATA_MAGIC_HEAD != magic\n");
        return nullptr;
    }
    if (kind == kRawHeader) {
        *offset = position + 4 + kRawHeaderSize;
        return bytes.at(position + 4);
    }
    // Byte 24 of the raw header is totalLen. With the magic at 1000, a 40-byte header and totalLen
    // 5000, the directory is expected at 1000 + 4 + 40 + 5000 = 6044. The sum is 64-bit, so a huge
    // length fails the bounds check instead of wrapping.
    const int64_t directory = position + 4 + kRawHeaderSize + int64_t(readU32(bytes.at(position + 4 + 24)));
    if (!bytes.contains(directory, kDirectorySize)) {
        OFFLINE_LOG_DEBUG("shift >= length\n");
        return nullptr;
    }
    *offset = directory;
    return bytes.at(directory);
}

struct KindRule {
    int entry;
    uint8_t type;
    uint32_t magic;
    int64_t headSize; // bytes copied to the output
    bool remark;      // a remark: head, length and pointer to the file behind it
    bool versionChecked;
};

// Indexed by kind - 1, so the row order is part of the interface and must match the error lines in
// Offline_Pic_Get_Additional_Info.
const KindRule kKinds[] = {
    {3, EN_OFF_LINE_DATA_AUDIO_RAMARK, AUDIO_RAMARK_INFO_MAGIC_HEAD, kRemarkInfoSize, true, true},
    {4, EN_OFF_LINE_DATA_TEXT_REAMARK, TEXT_RAMARK_INFO_MAGIC_HEAD, kRemarkInfoSize, true, true},
    {1, EN_OFF_LINE_DATA_DEVICE_INFO, DEVICE_INFO_MAGIC_HEAD, sizeof(OFFLINE_dev_info), false, true},
    {0, EN_OFF_LINE_DATA_TEMP_PARAM, TEMP_PARAM_INFO_MAGIC_HEAD, sizeof(OFFLINE_TEMP_PARAM), false, false},
};

// The block reader of one kind: true when the item was delivered, was absent, or was of a
// refused version.
bool readKind(const ThermalFile &file, const unsigned char *directory, const KindRule &rule, unsigned char *output)
{
    Block block;
    switch (file.lookUp(entryOf(directory, rule.entry), rule.type, rule.magic, &block)) {
    // An absent item is a success that leaves output as the caller had it.
    case Lookup::Absent:
        return true;
    case Lookup::Present:
        break;
    default:
        return false;
    }
    if (rule.versionChecked && block.version != 0) {
        OFFLINE_LOG_DEBUG("p_stDataHead.version error,0x%x\n", block.version);
        // A refused remark still counts as success, but with length 0 and a null pointer; the 16
        // info bytes in front stay unwritten.
        if (rule.remark) {
            const uint32_t zero = 0;
            const char *none = nullptr;
            std::memcpy(output + 16, &zero, sizeof zero);
            std::memcpy(output + 24, &none, sizeof none);
        }
        return true;
    }
    // An entry of block header + 16 + 100 bytes gives a remark of 100. A shorter entry gives a
    // negative number, refused below before it could turn into a huge unsigned length.
    const int64_t dataLength = rule.remark ? int64_t(block.entryLength) - kBlockHeaderSize - rule.headSize : 0;
    if (dataLength < 0 || !file.holds(block.payload(), rule.headSize + dataLength))
        return false;
    std::memcpy(output, block.payload(), size_t(rule.headSize));
    if (rule.remark) {
        const uint32_t length = uint32_t(dataLength);
        const char *address = reinterpret_cast<const char *>(block.payload() + rule.headSize);
        std::memcpy(output + 16, &length, sizeof length);
        std::memcpy(output + 24, &address, sizeof address);
    }
    return true;
}

// Bits 0 to 12 are the magnitude in steps of 1/50, bit 13 is the sign, and bits 14 and 15 are
// ignored: 0x20FA has magnitude 250 and yields -5.0.
float signedMagnitude(uint16_t word)
{
    const float value = float(word & 0x1FFF) / 50.0f;
    return (word & 0x2000) ? -value : value;
}

} // namespace

extern "C" int Offline_Pic_Get_Additional_Info(const char *buffer, int length, int kind, void *output)
{
    // A null destination is refused as a null buffer.
    if (const int refused = offlinepic::refuseBuffer(output ? buffer : nullptr, length == 0, __func__))
        return refused;
    const PicBytes bytes(buffer, length);
    int64_t position = 0;
    const unsigned char *directory = sub_Offline_Pic_Get_Add_Data_Header(bytes, kDirectoryHeader, &position);
    if (!directory) {
        OFFLINE_LOG_ERROR("sub_Offline_Pic_Get_Add_Data_Header error = <OFFLINE_PIC_GET_ADDITIONAL_HEADER_ERR>.\n");
        return OFFLINE_PIC_GET_ADDITIONAL_HEADER_ERR;
    }
    // The file is examined before the kind, so a bad kind on a file without a directory reports
    // 42, not 41; Offline_Pic_Get_Raw_Adddata checks in the opposite order.
    if (kind < 1 || kind > 4) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_DATA_TYPE_ERR>.\n");
        return OFFLINE_PIC_DATA_TYPE_ERR;
    }
    const ThermalFile file(buffer, length, position);
    if (!readKind(file, directory, kKinds[kind - 1], static_cast<unsigned char *>(output))) {
        const char *lines[] = {"sub_Offline_Pic_Get_Audio_Info error = <OFFLINE_PIC_CHECK_AUDIOREMARK_ERR>.\n",
                               "sub_Offline_Pic_Get_Text_Info error = <OFFLINE_PIC_CHECK_TEXTREMARK_ERR>.\n",
                               "sub_Offline_Pic_Get_Device_Info error.\n", "sub_Offline_Pic_Get_Temp_Info error.\n"};
        OFFLINE_LOG_ERROR("%s", lines[kind - 1]);
        return OFFLINE_PIC_CHECK_AUDIOREMARK_ERR;
    }
    return 0;
}

extern "C" int Offline_Pic_Get_Raw_Adddata(const char *buffer, int length, int kind, float *value)
{
    // A null destination is refused as a null buffer.
    if (const int refused = offlinepic::refuseBuffer(value ? buffer : nullptr, length == 0, __func__))
        return refused;
    if (kind < 1 || kind > 4) {
        OFFLINE_LOG_ERROR("Input parameters error = <OFFLINE_PIC_DATA_TYPE_ERR>.\n");
        return OFFLINE_PIC_DATA_TYPE_ERR;
    }
    const PicBytes bytes(buffer, length);
    int64_t rawOffset = 0;
    const unsigned char *header = sub_Offline_Pic_Get_Add_Data_Header(bytes, kRawHeader, &rawOffset);
    const auto refuse = [] {
        // The function name is spelled out because __func__ inside a lambda names its call
        // operator.
        OFFLINE_LOG_ERROR_FOR("Offline_Pic_Get_Raw_Adddata",
                              "sub_Offline_Pic_Get_Add_Data_Header error = <OFFLINE_PIC_GET_ADDITIONAL_HEADER_ERR>.\n");
        return OFFLINE_PIC_GET_ADDITIONAL_HEADER_ERR;
    };
    if (!header)
        return refuse();
    // Kind 4 answers 0.0 without reading any data, but only for a file whose raw header was found.
    if (kind == 4) {
        *value = 0.0f;
        OFFLINE_LOG_DEBUG("OFFLINE_RAW_ADDDATA_LENTEMP---p_data=%.1f\n", 0.0);
        return 0;
    }
    const OFFLINE_IFR_RAW_PACK_HEADER raw = [&] {
        OFFLINE_IFR_RAW_PACK_HEADER h;
        std::memcpy(&h, header, sizeof h);
        return h;
    }();
    // The additional rows follow the w x h pixels of occupyBits each; wide enough that no header
    // can wrap the position.
    using Wide = unsigned __int128;
    const Wide rowBytes = Wide(raw.w) * raw.occupyBits / 8;
    const Wide additional = Wide(raw.w) * raw.h * raw.occupyBits / 8;
    // For 640 x 512 pixels of 16 bits, rowBytes is 1280 and additional 655360: kind 1 reads 4
    // bytes at 656656, kind 2 reads 2 bytes at 655362 and kind 3 at 655360.
    const Wide wideAt = kind == 1 ? additional + rowBytes + 16 : additional + (kind == 2 ? 2 : 0);
    const int64_t size = kind == 1 ? 4 : 2;
    // Bounding the position by the 32-bit totalLen also makes the narrowing to int64_t exact; the
    // buffer needs its own check because totalLen is only what the header claims.
    if (wideAt + size > raw.totalLen)
        return refuse();
    const int64_t at = int64_t(wideAt);
    if (!bytes.contains(rawOffset + at, size))
        return refuse();
    const unsigned char *p = bytes.at(rawOffset + at);
    if (kind == 1) {
        *value = float(readU32(p)) / 1000.0f;
    } else {
        uint16_t word;
        std::memcpy(&word, p, sizeof word);
        *value = signedMagnitude(word);
    }
    return 0;
}

// The exported names that answer 0 and do nothing.
namespace {
int noOperation() { return 0; }
} // namespace

// The output keeps whatever it held, so a 0 from these names does not mean that data was
// delivered.
extern "C" int Offline_Pic_Get_CalibrationInfo(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Get_CoordinateInfo(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Get_RawData(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Get_TempParamInfo(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Get_ThmJPEG(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Get_VisJPEG(void *, int32_t, void *) { return noOperation(); }
extern "C" int Offline_Pic_Set_ThmJPEG(void *, int32_t, void *, void *) { return noOperation(); }
extern "C" int Offline_Pic_Set_VisJPEG(void *, int32_t, void *, void *) { return noOperation(); }
