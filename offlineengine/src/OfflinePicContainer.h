// Byte layout of the picture file container shared by both picture kinds, and the bounded reading
// rules over it. Every read goes through PicBytes, whose checks run in 64-bit arithmetic, so a
// lying length or offset can never reach outside the buffer.
#pragma once

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "records are copied to and from the little-endian file as they lie in memory");

namespace offlinepic {

constexpr uint32_t magicOf(const char (&text)[5])
{
    return uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 | uint32_t(uint8_t(text[2])) << 16 |
           uint32_t(uint8_t(text[3])) << 24;
}

} // namespace offlinepic

// Block magics, read as little-endian words.
constexpr uint32_t IMAGE_RAW_DATA_MAGIC_HEAD = offlinepic::magicOf("HDRI");
constexpr uint32_t AIC_PCM_DATA_MAGIC_HEAD = offlinepic::magicOf("IDRA");
constexpr uint32_t RAW_DATA_INFO_MAGIC_HEAD = offlinepic::magicOf("HIDR");
constexpr uint32_t ACOUSTIC_CFG_PARAM_MAGIC_HEAD = offlinepic::magicOf("HPRH");
constexpr uint32_t DEVICE_INFO_MAGIC_HEAD = offlinepic::magicOf("HMID");
constexpr uint32_t COORDINATE_PARAM_MAGIC_HEAD = offlinepic::magicOf("HPOC");
constexpr uint32_t AUDIO_RAMARK_INFO_MAGIC_HEAD = offlinepic::magicOf("IRUA");
constexpr uint32_t TEXT_RAMARK_INFO_MAGIC_HEAD = offlinepic::magicOf("IRET");
constexpr uint32_t EXTEND_INFO_MAGIC_HEAD = offlinepic::magicOf("HMIE");
constexpr uint32_t PRPD_IMAGE_INFO_MAGIC_HEAD = offlinepic::magicOf("MIIP");
constexpr uint32_t AIC_IMAGE_CFG_MAGIC_HEAD = offlinepic::magicOf("MCIA");
constexpr uint32_t AIC_DETECT_RESULT_MAGIC_HEAD = offlinepic::magicOf("MRDA");
constexpr uint32_t AIC_ACC_ALG_MAGIC_HEAD = offlinepic::magicOf("JDRA");
constexpr uint32_t ACOUSTIC_PARAM_EX_MAGIC_HEAD = offlinepic::magicOf("HRRH");
constexpr uint32_t SENSITIVITY_MAPPING_TABLE_MAGIC_HEAD = offlinepic::magicOf("MTMS");
constexpr uint32_t GAS_LEAK_PARAM_EX_MAGIC_HEAD = offlinepic::magicOf("EPLG");
constexpr uint32_t TEXT_ANNOTATION_TEMPLATE_MAGIC_HEAD = offlinepic::magicOf("MTAT");
constexpr uint32_t GAS_LEAK_PCM_DATA_MAGIC_HEAD = offlinepic::magicOf("DPLG");
constexpr uint32_t OFFINE_PIC_IDENTIFY_MAGIC_HEAD = offlinepic::magicOf("HMIP");

// Block type numbers of the directory entries (byte 0 of off_line_data_type).
enum EN_OFF_LINE_DATA_TYPE : uint8_t {
    EN_OFF_LINE_DATA_COORDINATE = 3,
    EN_OFF_LINE_DATA_DEVICE_INFO = 4,
    EN_OFF_LINE_DATA_AUDIO_RAMARK = 5,
    EN_OFF_LINE_DATA_TEXT_REAMARK = 6,
    EN_OFF_LINE_EXTEND_PARAM_INFO = 10,
    EN_OFF_LINE_ACOUSTIC_CFG_PARAM = 17,
    EN_OFF_LINE_PRPD_INFO = 24,
    EN_OFF_LINE_IMAGE_CFG = 25,
    EN_OFF_LINE_DETECT_RESULT = 26,
    EN_OFF_LINE_ACC_ALG_CFG = 27,
    EN_OFF_LINE_ACOUSTIC_CFG_PARAM_EX = 28,
    EN_OFF_LINE_SENSITIVITY_MAPPING_TABLE = 29,
    EN_OFF_LINE_GAS_LEAK_PARAM_EX = 31,
    EN_OFF_LINE_TEXT_ANNOTATION_TEMPLATE = 32,
    EN_OFF_LINE_GLR_PCM_DATA = 33,
};

namespace offlinepic {

constexpr int64_t kBlockHeaderSize = 28;  // magic, length, version, 16 reserved bytes
constexpr int64_t kDirectoryHeadSize = 12; // magic, version, header_len, has_ext, res1, total_len
constexpr int64_t kEntrySize = 12;         // type, off_line_data_len, off_line_data_offset
constexpr int64_t kTrailerSize = kBlockHeaderSize + 16;

inline uint16_t readU16BE(const unsigned char *p) { return uint16_t(p[0] << 8 | p[1]); }

inline uint32_t readU32(const unsigned char *p)
{
    uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

inline void writeU32(unsigned char *p, uint32_t value) { std::memcpy(p, &value, sizeof value); }

// A directory entry as it lies in the file.
struct Entry {
    uint8_t type;
    uint32_t length;
    uint32_t offset;
    bool absent() const { return length == 0 || offset == 0; }
};

inline Entry readEntry(const unsigned char *p) { return Entry{p[0], readU32(p + 4), readU32(p + 8)}; }

inline void writeEntry(unsigned char *p, uint8_t type, uint32_t length, uint32_t offset)
{
    std::memset(p, 0, kEntrySize);
    p[0] = type;
    writeU32(p + 4, length);
    writeU32(p + 8, offset);
}

inline void writeBlockHeader(unsigned char *p, uint32_t magic, uint32_t length, uint32_t version)
{
    std::memset(p, 0, kBlockHeaderSize);
    writeU32(p, magic);
    writeU32(p + 4, length);
    writeU32(p + 8, version);
}

// The caller's bytes. A negative length holds nothing.
class PicBytes
{
public:
    PicBytes(const char *data, int length)
        : m_data(reinterpret_cast<const unsigned char *>(data)), m_size(length > 0 ? length : 0)
    {
    }

    int64_t size() const { return m_size; }
    const unsigned char *at(int64_t offset) const { return m_data + offset; }
    bool contains(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && offset <= m_size && length <= m_size - offset;
    }

    // The first position p >= from of the marker FF <second> with p + 1 inside, or -1.
    int64_t findMarker(int64_t from, unsigned char second) const;

private:
    const unsigned char *m_data;
    int64_t m_size;
};

// The argument checks every reader starts with: 32 and its line for a null buffer, 33 and its
// line when lengthRefused, else 0. Lines are logged under function.
int refuseBuffer(const char *buffer, bool lengthRefused, const char *function);

struct JpegSpan {
    int64_t start;  // FF D8
    int64_t length; // up to and including the D9 of the closing FF D9
};

// Finds a JPEG from position from: its FF D8, then FF D9 looked for only behind the first marker
// segment (usually APP1, whose EXIF may hold a thumbnail with its own FF D9). False when either
// marker or the segment length is missing.
bool findJpeg(const PicBytes &bytes, int64_t from, JpegSpan *jpeg);

// The JPEGs at the front of a picture file, from position from.
struct FrontJpegs {
    JpegSpan first;
    bool hasVisible = false;
    JpegSpan visible;
    int64_t end = 0; // the byte after the last JPEG found
};

// Finds the first JPEG (false when it is missing) and the visible JPEG behind it. A data block
// ("HDRI" or "IDRA") right behind the first JPEG means there is no visible JPEG: searching on would
// take a chance FF D8 ... FF D9 inside the data for one.
bool findFrontJpegs(const PicBytes &bytes, int64_t from, FrontJpegs *jpegs);

} // namespace offlinepic
