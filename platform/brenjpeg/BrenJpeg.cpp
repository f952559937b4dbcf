/*
 * Rewrites a JPEG so that it carries a new EXIF block with the capture time in place of its own.
 * initStructs stamps the caller's work record with a mark and the three area addresses, and
 * setAudioDataStream refuses a record in which it does not find them again. In between, the caller
 * fills in the JPEG pointer, its length and the time text. The header segments are walked twice by
 * the same function, first to add up the output size and then to copy, so both passes choose the
 * same pieces.
 */
#include "platform/brenjpeg/BrenJpeg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Header of the work record: a mark that initStructs ran, then the three area pointers.
constexpr std::uint32_t preparedMark = 0x504A5242u; // "BRJP"
constexpr std::size_t markOffset = 0;
constexpr std::size_t streamPointerOffset = 8;
constexpr std::size_t exifPointerOffset = 16;
constexpr std::size_t scanPointerOffset = 24;
constexpr std::size_t exifAreaSize = BRENJPEG_SCAN_AREA - BRENJPEG_EXIF_AREA;

// The EXIF block: "Exif\0\0", a little-endian TIFF header, IFD0 with the pointer to the EXIF IFD,
// the EXIF IFD with DateTimeOriginal, and the date text. Offsets count from the TIFF header.
constexpr std::size_t tiffHeaderSize = 8;
constexpr std::size_t ifd0Offset = tiffHeaderSize;
// A two-byte entry count, one 12-byte entry and the four-byte offset of the next IFD: 18 bytes.
constexpr std::size_t ifdSize = 2 + 12 + 4; // one entry
constexpr std::size_t exifIfdOffset = ifd0Offset + ifdSize;
constexpr std::size_t dateOffset = exifIfdOffset + ifdSize;
constexpr std::size_t dateLength = 20; // "yyyy:MM:dd hh:mm:ss" and its NUL
constexpr std::size_t tiffSize = dateOffset + dateLength;
constexpr std::size_t exifPayloadSize = 6 + tiffSize;
// The sizes add up as follows: IFD0 at 8, EXIF IFD at 26, date at 44, TIFF part 64 bytes, payload
// 70, whole segment 74.
constexpr std::size_t exifSegmentSize = 4 + exifPayloadSize; // marker, length, payload
static_assert(exifSegmentSize <= exifAreaSize, "the EXIF block fits its area");

constexpr std::uint16_t tagExifIfd = 0x8769;
constexpr std::uint16_t tagDateTimeOriginal = 0x9003;
constexpr std::uint16_t formatAscii = 2;
constexpr std::uint16_t formatLong = 4;

unsigned char *at(void *work, std::size_t offset) { return static_cast<unsigned char *>(work) + offset; }

// Copies bytes instead of casting the pointer, so the record needs no particular alignment for the
// type being read.
template <typename T>
T load(const void *work, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char *>(work) + offset, sizeof value);
    return value;
}

template <typename T>
void store(void *work, std::size_t offset, T value)
{
    std::memcpy(at(work, offset), &value, sizeof value);
}

// Low byte first whatever the host order, to agree with the "II" mark in the TIFF header.
void put16(unsigned char *p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(unsigned char *p, std::uint32_t v)
{
    put16(p, std::uint16_t(v));
    put16(p + 2, std::uint16_t(v >> 16));
}

// The last field holds the value itself when it fits four bytes, else its offset from the TIFF
// header. The 20-byte date therefore passes dateOffset here, while the pointer entry passes its
// value directly.
void putEntry(unsigned char *p, std::uint16_t tag, std::uint16_t format, std::uint32_t count, std::uint32_t value)
{
    put16(p, tag);
    put16(p + 2, format);
    put32(p + 4, count);
    put32(p + 8, value);
}

int number(const char *digits, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (digits[i] - '0');
    return value;
}

// "yyyyMMddhhmmss" to the EXIF form "yyyy:MM:dd hh:mm:ss"; false for anything else.
bool exifDate(const char *text, char *date)
{
    // The digits are checked first because number() subtracts '0' without looking at the
    // character.
    for (int i = 0; i < BRENJPEG_TIME_TEXT_LENGTH; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    const int month = number(text + 4, 2), day = number(text + 6, 2);
    const int hour = number(text + 8, 2), minute = number(text + 10, 2), second = number(text + 12, 2);
    // Hour, minute and second need no lower limit, since two digits cannot give a negative number.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
        return false;
    const char form[] = "0000:00:00 00:00:00";
    std::memcpy(date, form, dateLength);
    // The target positions step over the separators at 4, 7, 10, 13 and 16, so "20240131093005"
    // becomes "2024:01:31 09:30:05".
    const int to[BRENJPEG_TIME_TEXT_LENGTH] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int i = 0; i < BRENJPEG_TIME_TEXT_LENGTH; ++i)
        date[to[i]] = text[i];
    return true;
}

void buildExifSegment(unsigned char *segment, const char *date)
{
    // The zero fill also supplies the next-IFD offsets behind both entries; zero there ends the
    // chain.
    std::memset(segment, 0, exifSegmentSize);
    segment[0] = 0xFF;
    segment[1] = 0xE1;
    // The length field counts itself but not the marker: 70 + 2 = 72, stored high byte first as 00
    // 48.
    segment[2] = std::uint8_t((exifPayloadSize + 2) >> 8);
    segment[3] = std::uint8_t(exifPayloadSize + 2);
    std::memcpy(segment + 4, "Exif\0\0", 6);
    unsigned char *tiff = segment + 10;
    std::memcpy(tiff, "II*\0", 4);
    put32(tiff + 4, ifd0Offset);
    put16(tiff + ifd0Offset, 1);
    putEntry(tiff + ifd0Offset + 2, tagExifIfd, formatLong, 1, exifIfdOffset);
    put16(tiff + exifIfdOffset, 1);
    putEntry(tiff + exifIfdOffset + 2, tagDateTimeOriginal, formatAscii, dateLength, dateOffset);
    std::memcpy(tiff + dateOffset, date, dateLength);
}

// The length must cover its own two bytes and the six signature bytes, which keeps the comparison
// inside the segment. An E1 segment with another signature is not EXIF and gets copied.
bool isExifSegment(const unsigned char *jpeg, std::size_t pos, std::size_t length)
{
    return jpeg[pos + 1] == 0xE1 && length >= 8 && std::memcmp(jpeg + pos + 4, "Exif\0\0", 6) == 0;
}

// Walks the header segments up to the start of scan. Calls keep(pos, size) for every piece to
// copy; the start of scan and everything behind it is one piece. False when the segments run
// out of the data or there is no start of scan.
template <typename Keep>
bool walkSegments(const unsigned char *jpeg, std::size_t length, Keep keep)
{
    std::size_t pos = 2;
    while (pos + 1 < length) {
        if (jpeg[pos] != 0xFF)
            return false;
        const unsigned char marker = jpeg[pos + 1];
        // Fill bytes are stepped over without a call to keep, so they do not reach the output.
        if (marker == 0xFF) { // fill byte
            ++pos;
            continue;
        }
        // Scan data has no segment lengths to follow, so the rest of the buffer goes out as a
        // single piece.
        if (marker == 0xDA) {
            keep(pos, length - pos);
            return true;
        }
        if (marker == 0xD9 || marker == 0xD8)
            return false;
        // These markers stand alone; reading a length behind them would misread the next marker as
        // a size.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            keep(pos, 2);
            pos += 2;
            continue;
        }
        if (pos + 4 > length)
            return false;
        const std::size_t segmentLength = (std::size_t(jpeg[pos + 2]) << 8) | jpeg[pos + 3];
        // The length counts its own two bytes, so anything below 2 is malformed. The subtraction
        // cannot wrap, because pos + 4 <= length was checked above.
        if (segmentLength < 2 || segmentLength > length - pos - 2)
            return false;
        if (!isExifSegment(jpeg, pos, segmentLength))
            keep(pos, segmentLength + 2);
        pos += segmentLength + 2;
    }
    return false;
}

} // namespace

extern "C" {

int initStructs(void *work, void *streamArea, void *exifArea, void *scanArea)
{
    if (!work || !streamArea || !exifArea || !scanArea)
        return BRENJPEG_ERR_NULL;
    if (streamArea != at(work, BRENJPEG_STREAM_AREA) || exifArea != at(work, BRENJPEG_EXIF_AREA)
        || scanArea != at(work, BRENJPEG_SCAN_AREA))
        return BRENJPEG_ERR_AREAS;
    // Clears 4480 - 1776 = 2704 bytes, which is the three areas together (400 + 656 + 1648). The
    // fields ahead of them, such as the JPEG pointer and the time text, are left alone.
    std::memset(at(work, BRENJPEG_EXIF_AREA), 0, BRENJPEG_WORK_SIZE - BRENJPEG_EXIF_AREA);
    store(work, markOffset, preparedMark);
    store(work, streamPointerOffset, streamArea);
    store(work, exifPointerOffset, exifArea);
    store(work, scanPointerOffset, scanArea);
    return BRENJPEG_OK;
}

unsigned char *mallocDataSpace(unsigned int length)
{
    return length == 0 ? nullptr : static_cast<unsigned char *>(std::calloc(length, 1));
}

void freeDataSpace(unsigned char *data) { std::free(data); }

int setAudioDataStream(unsigned char *output, int *size, void *work)
{
    if (!output || !size || !work)
        return BRENJPEG_ERR_NULL;
    // The stored addresses are compared as well as the mark, so a prepared record that was copied
    // elsewhere in memory is refused: its pointers still name the old place.
    if (load<std::uint32_t>(work, markOffset) != preparedMark
        || load<void *>(work, exifPointerOffset) != at(work, BRENJPEG_EXIF_AREA)
        || load<void *>(work, streamPointerOffset) != at(work, BRENJPEG_STREAM_AREA)
        || load<void *>(work, scanPointerOffset) != at(work, BRENJPEG_SCAN_AREA))
        return BRENJPEG_ERR_NOT_PREPARED;

    const auto *jpeg = load<const unsigned char *>(work, BRENJPEG_JPEG_DATA);
    const std::size_t length = load<std::uint32_t>(work, BRENJPEG_JPEG_LENGTH);
    if (!jpeg || length < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return BRENJPEG_ERR_NOT_JPEG;

    char date[dateLength];
    if (!exifDate(reinterpret_cast<const char *>(at(work, BRENJPEG_TIME_TEXT)), date))
        return BRENJPEG_ERR_TIME;
    unsigned char *segment = at(work, BRENJPEG_EXIF_AREA);
    buildExifSegment(segment, date);

    // Starts with the two bytes of FF D8 and the 74-byte EXIF segment; the walk adds the kept
    // pieces. Output is untouched until this pass and the capacity check have succeeded.
    std::size_t needed = 2 + exifSegmentSize;
    if (!walkSegments(jpeg, length, [&](std::size_t, std::size_t piece) { needed += piece; }))
        return BRENJPEG_ERR_NOT_JPEG;
    // The sign is tested first, because a negative size converted to size_t would look like a huge
    // capacity.
    if (*size < 0 || needed > std::size_t(*size))
        return BRENJPEG_ERR_CAPACITY;

    // Output must not overlap the JPEG bytes: the new segment shifts the data, and later pieces
    // are still read from the source.
    std::memcpy(output, jpeg, 2);
    std::memcpy(output + 2, segment, exifSegmentSize);
    std::size_t written = 2 + exifSegmentSize;
    walkSegments(jpeg, length, [&](std::size_t pos, std::size_t piece) {
        std::memcpy(output + written, jpeg + pos, piece);
        written += piece;
    });
    *size = int(written);
    return BRENJPEG_OK;
}

} // extern "C"
