/*
 * Turns the EXIF block of a JPEG into the fields of a plain record. readFile loads the file and
 * passes the bytes to parseFrom, which finds the end of the image and the first APP1 marker, and
 * parseFromExifSegment decodes what follows. There a SegmentReader turns a directory into Entry
 * values, whose usable flag tells the tag switches whether the value may be read. The first
 * directory has to be read before the others, because it holds the links to the EXIF and GPS
 * directories. The number readers check no bounds, so a position must be proved by fits() before
 * it reaches them.
 */
#include "dovran/picture/ExifInfo.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The TIFF header starts right after "Exif\0\0"; every offset in the directories counts from it.
constexpr std::uint64_t tiffStart = 6;
// Two bytes of tag, two of format, four of count and four of value or offset.
constexpr std::uint64_t entrySize = 12;

enum Format : std::uint16_t {
    FormatByte = 1,
    FormatAscii = 2,
    FormatShort = 3,
    FormatLong = 4,
    FormatRational = 5,
    FormatUndefined = 7,
    FormatSignedLong = 9,
    FormatSignedRational = 10,
};

// Bytes per element. 0 stands for a format that is not handled, and entry() then leaves the entry
// unusable.
std::uint64_t formatSize(std::uint16_t format)
{
    switch (format) {
    case FormatByte:
    case FormatAscii:
    case FormatUndefined:
        return 1;
    case FormatShort:
        return 2;
    case FormatLong:
    case FormatSignedLong:
        return 4;
    case FormatRational:
    case FormatSignedRational:
        return 8;
    default:
        return 0;
    }
}

// One directory entry whose value lies wholly inside the segment.
struct Entry
{
    std::uint16_t tag = 0;
    std::uint16_t format = 0;
    std::uint32_t count = 0;
    std::uint64_t fieldPos = 0; // the entry's 4-byte value or offset field
    // Counts from the start of the segment, not from the TIFF header, so it can go straight to the
    // readers.
    std::uint64_t valuePos = 0;
    // Also true for a count of 0, which is why the tests for numbers ask for count >= 1 as well.
    bool usable = false;
};

// Borrows the bytes without copying them, so they must outlive the reader.
class SegmentReader
{
public:
    SegmentReader(const unsigned char *data, std::uint64_t length, bool littleEndian)
        : m_data(data), m_length(length), m_little(littleEndian)
    {
    }

    bool fits(std::uint64_t pos, std::uint64_t size) const
    {
        // The subtraction cannot wrap after the first test, whereas pos + size could. With a
        // length of 100, position 96 takes 4 bytes but not 5.
        return pos <= m_length && size <= m_length - pos;
    }

    std::uint16_t u16(std::uint64_t pos) const
    {
        const unsigned char *p = m_data + pos;
        return m_little ? std::uint16_t(p[0] | (p[1] << 8)) : std::uint16_t((p[0] << 8) | p[1]);
    }

    std::uint32_t u32(std::uint64_t pos) const
    {
        const unsigned char *p = m_data + pos;
        if (m_little)
            return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                   | (std::uint32_t(p[3]) << 24);
        return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
               | std::uint32_t(p[3]);
    }

    // Numerator first, then denominator. A zero denominator gives 0.0 instead of infinity or NaN,
    // so such a value looks like a field that was not set.
    double rational(std::uint64_t pos) const
    {
        const std::uint32_t denominator = u32(pos + 4);
        return denominator == 0 ? 0.0 : double(u32(pos)) / double(denominator);
    }

    // Answers false when the directory's entries do not fit into the segment.
    bool directory(std::uint64_t pos, std::vector<Entry> &entries) const
    {
        if (!fits(pos, 2))
            return false;
        const std::uint64_t count = u16(pos);
        // The first test made the count readable; this one covers the entries, so entry() can read
        // its 12 bytes unchecked. Three entries need 36 bytes behind the count.
        if (!fits(pos + 2, count * entrySize))
            return false;
        entries.clear();
        entries.reserve(count);
        for (std::uint64_t i = 0; i < count; ++i)
            entries.push_back(entry(pos + 2 + i * entrySize));
        return true;
    }

    // The entry must be usable. One closing NUL is dropped, while further NULs or padding spaces
    // stay: a count of 5 holding abcd and a NUL gives abcd.
    std::string text(const Entry &e) const
    {
        std::string value(reinterpret_cast<const char *>(m_data + e.valuePos), e.count);
        if (!value.empty() && value.back() == '\0')
            value.pop_back();
        return value;
    }

    unsigned char byte(std::uint64_t pos) const { return m_data[pos]; }

private:
    Entry entry(std::uint64_t pos) const
    {
        Entry e;
        e.tag = u16(pos);
        e.format = u16(pos + 2);
        e.count = u32(pos + 4);
        e.fieldPos = pos + 8;
        // Computed in 64 bits: 8 bytes times a 32-bit count stays below 2^35 and cannot overflow.
        const std::uint64_t size = formatSize(e.format) * e.count;
        if (formatSize(e.format) == 0)
            return e;
        // Up to four bytes sit in the field itself, longer values at an offset from the TIFF
        // header. Four ASCII characters are read in place, while one rational takes 8 bytes and
        // lies at 6 plus the stored offset.
        e.valuePos = size <= 4 ? pos + 8 : tiffStart + u32(pos + 8);
        e.usable = fits(e.valuePos, size);
        return e;
    }

    const unsigned char *m_data;
    std::uint64_t m_length;
    bool m_little;
};

bool isText(const Entry &e) { return e.usable && e.format == FormatAscii; }
bool isShort(const Entry &e) { return e.usable && e.format == FormatShort && e.count >= 1; }
bool isRational(const Entry &e) { return e.usable && e.format == FormatRational && e.count >= 1; }
bool isAnyRational(const Entry &e, std::uint32_t count)
{
    return e.usable && (e.format == FormatRational || e.format == FormatSignedRational) && e.count == count;
}

} // namespace

// Parses into a local record, so this object changes in resultDate alone, and on failure not at
// all. A picture that parses but has no capture date gives true and an empty resultDate.
bool ExifInfo::readFile(const std::string &path)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        std::fprintf(stderr, "fopen fail: %s\n", std::strerror(errno));
        return false;
    }
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size < 0) {
        qDebug("ftell error!!!");
        return false;
    }
    // The size is tested before the buffer is allocated. The seek back is needed because measuring
    // left the position at the end of the file.
    if (size > maxFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    // A short read fails. An empty file passes with 0 == 0 and is turned down by parseFrom.
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    file.reset();

    ExifInfo parsed;
    if (parsed.parseFrom(bytes.data(), bytes.size()) != ParseOk)
        return false;
    resultDate = parsed.dateTimeOriginal;
    return true;
}

int ExifInfo::parseFrom(const unsigned char *data, std::size_t length)
{
    if (!data || length <= 3 || data[0] != 0xFF || data[1] != 0xD8)
        return ParseNotJpeg;
    // Cameras append data behind the image: the JPEG ends at its last end-of-image marker.
    std::size_t end = length;
    // Steps back from the end: an image of 1000 bytes with 24 zero bytes behind it takes end from
    // 1024 to 1000. Reaching 2 means that no end marker follows the start marker.
    while (end > 2 && !(data[end - 2] == 0xFF && data[end - 1] == 0xD9))
        --end;
    if (end <= 2)
        return ParseNotJpeg;

    std::size_t marker = 0;
    while (marker + 1 < end && !(data[marker] == 0xFF && data[marker + 1] == 0xE1))
        ++marker;
    // Without a match the search stops at end - 1, which fails here too: for end 100, marker is 99
    // and 103 > 100.
    if (marker + 4 > end)
        return ParseNoExif;
    const std::size_t segmentLength = (std::size_t(data[marker + 2]) << 8) | data[marker + 3];
    // 16 is the least that holds the length field itself (2), the Exif header (6) and the TIFF
    // header (8). The length counts from marker + 2, behind the two marker bytes.
    if (segmentLength < 16 || marker + 2 + segmentLength > end)
        return ParseCorrupt;
    return parseFromExifSegment(data + marker + 4, end - marker - 4);
}

// Fields are filled while the directories are read and are not reset at the start. A ParseCorrupt
// from a later directory therefore leaves the values of the earlier ones in the record, and
// readFile uses a fresh object for that reason's sake.
int ExifInfo::parseFromExifSegment(const unsigned char *data, std::size_t length)
{
    static const unsigned char exifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (!data || length < 6 || std::memcmp(data, exifHeader, sizeof exifHeader) != 0)
        return ParseNoExif;
    // 6 bytes of Exif header and 8 of TIFF header, so the reads at 8 and 10 below stay inside.
    if (length < 14)
        return ParseCorrupt;
    if (data[6] == 'I' && data[7] == 'I')
        byteAlign = 1;
    else if (data[6] == 'M' && data[7] == 'M')
        byteAlign = 0;
    else
        return ParseUnknownByteOrder;

    const SegmentReader reader(data, length, byteAlign == 1);
    // TIFF's fixed number, which also confirms the byte order: 42 read the wrong way round is
    // 10752.
    if (reader.u16(8) != 42)
        return ParseCorrupt;
    const std::uint64_t firstOffset = reader.u32(10);
    std::vector<Entry> entries;
    // An offset of 8, right behind the TIFF header, puts the directory at byte 14 of the segment.
    if (firstOffset + 8 > length || !reader.directory(tiffStart + firstOffset, entries))
        return ParseCorrupt;

    bool hasExifDirectory = false;
    bool hasGpsDirectory = false;
    std::uint64_t exifPos = 0;
    std::uint64_t gpsPos = 0;
    for (const Entry &e : entries) {
        switch (e.tag) {
        case 270: if (isText(e)) imageDescription = reader.text(e); break;
        case 271: if (isText(e)) make = reader.text(e); break;
        case 272: if (isText(e)) model = reader.text(e); break;
        case 305: if (isText(e)) software = reader.text(e); break;
        case 306: if (isText(e)) dateTime = reader.text(e); break;
        case 33432: if (isText(e)) copyright = reader.text(e); break;
        case 258: if (isShort(e)) bitsPerSample = reader.u16(e.valuePos); break;
        case 274: if (isShort(e)) orientation = reader.u16(e.valuePos); break;
        case 34665:
            hasExifDirectory = true;
            // Read without asking usable, since the directory check has already proved that these
            // four bytes exist. The position is kept for later because reading the next directory
            // refills the vector that this loop walks.
            exifPos = tiffStart + reader.u32(e.fieldPos);
            break;
        case 34853:
            hasGpsDirectory = true;
            gpsPos = tiffStart + reader.u32(e.fieldPos);
            break;
        default: break;
        }
    }

    // A link that points outside the data is passed over and the parse can still succeed. One that
    // points inside, at a directory whose entries do not fit, ends it with ParseCorrupt.
    if (hasExifDirectory && exifPos + 4 <= length) {
        if (!reader.directory(exifPos, entries))
            return ParseCorrupt;
        for (const Entry &e : entries) {
            switch (e.tag) {
            case 33434: if (isRational(e)) exposureTime = reader.rational(e.valuePos); break;
            case 33437: if (isRational(e)) fNumber = reader.rational(e.valuePos); break;
            case 37377: if (isRational(e)) shutterSpeedValue = reader.rational(e.valuePos); break;
            case 37380: if (isRational(e)) exposureBiasValue = reader.rational(e.valuePos); break;
            case 37382: if (isRational(e)) subjectDistance = reader.rational(e.valuePos); break;
            case 37386: if (isRational(e)) focalLength = reader.rational(e.valuePos); break;
            case 41486: if (isRational(e)) lensInfo.focalPlaneXResolution = reader.rational(e.valuePos); break;
            case 41487: if (isRational(e)) lensInfo.focalPlaneYResolution = reader.rational(e.valuePos); break;
            case 34850: if (isShort(e)) exposureProgram = reader.u16(e.valuePos); break;
            case 34855: if (isShort(e)) isoSpeedRatings = reader.u16(e.valuePos); break;
            case 37383: if (isShort(e)) meteringMode = reader.u16(e.valuePos); break;
            case 41488: if (isShort(e)) lensInfo.focalPlaneResolutionUnit = reader.u16(e.valuePos); break;
            case 41989: if (isShort(e)) focalLengthIn35mm = reader.u16(e.valuePos); break;
            case 36867: if (isText(e)) dateTimeOriginal = reader.text(e); break;
            case 36868: if (isText(e)) dateTimeDigitized = reader.text(e); break;
            case 37521: if (isText(e)) subSecTimeOriginal = reader.text(e); break;
            case 42035: if (isText(e)) lensInfo.make = reader.text(e); break;
            case 42036: if (isText(e)) lensInfo.model = reader.text(e); break;
            case 37385:
                if (isShort(e)) {
                    const std::uint16_t flash = reader.u16(e.valuePos);
                    // Bit 0 goes to flashUsed, bits 1 and 2 to flashReturnedLight, bits 3 and 4 to
                    // flashMode: 25, binary 11001, gives 1, 0 and 3.
                    flashUsed = flash & 1;
                    flashReturnedLight = (flash >> 1) & 3;
                    flashMode = (flash >> 3) & 3;
                }
                break;
            case 40962:
            case 40963: {
                // The size may be stored as LONG or SHORT. The break in the last branch leaves the
                // switch, so another format does not overwrite the field with 0.
                std::uint32_t value = 0;
                if (e.usable && e.format == FormatLong && e.count >= 1)
                    value = reader.u32(e.valuePos);
                else if (isShort(e))
                    value = reader.u16(e.valuePos);
                else
                    break;
                (e.tag == 40962 ? imageWidth : imageHeight) = value;
                break;
            }
            case 42034:
                if (isRational(e)) {
                    double *lens[] = {&lensInfo.focalLengthMin, &lensInfo.focalLengthMax,
                                      &lensInfo.fStopMin, &lensInfo.fStopMax};
                    // A count below 4 fills the first fields of the list: with 2, just the focal
                    // lengths are set. Values beyond the fourth are ignored.
                    for (std::uint32_t i = 0; i < e.count && i < 4; ++i)
                        *lens[i] = reader.rational(e.valuePos + 8 * i);
                }
                break;
            default: break;
            }
        }
    }

    if (hasGpsDirectory && gpsPos + 4 <= length) {
        if (!reader.directory(gpsPos, entries))
            return ParseCorrupt;
        auto coordinate = [&](const Entry &e, GpsCoordinate &c) {
            // Three rationals make 24 bytes, so with this count the reads at 8 and 16 stay inside
            // the value.
            if (!isAnyRational(e, 3))
                return;
            c.degrees = reader.rational(e.valuePos);
            c.minutes = reader.rational(e.valuePos + 8);
            c.seconds = reader.rational(e.valuePos + 16);
        };
        auto direction = [&](const Entry &e, GpsCoordinate &c) {
            if (e.usable && e.count >= 1) {
                const char d = char(reader.byte(e.valuePos));
                // '?' marks a reference that is present but blank, as distinct from the 0 of a
                // missing one. Both leave the coordinate positive.
                c.direction = d == 0 ? '?' : d;
            }
        };
        for (const Entry &e : entries) {
            switch (e.tag) {
            case 1: direction(e, geoLocation.latComponents); break;
            case 3: direction(e, geoLocation.lonComponents); break;
            case 2: coordinate(e, geoLocation.latComponents); break;
            case 4: coordinate(e, geoLocation.lonComponents); break;
            case 5: if (e.usable && e.count >= 1) geoLocation.altitudeRef = reader.byte(e.valuePos); break;
            case 6: if (isAnyRational(e, 1)) geoLocation.altitude = reader.rational(e.valuePos); break;
            case 11: if (isAnyRational(e, 1)) geoLocation.dop = reader.rational(e.valuePos); break;
            default: break;
            }
        }
        // The references may come before or after their values.
        auto degrees = [](const GpsCoordinate &c, char negative) {
            // 48 degrees, 30 minutes and 36 seconds give 48 + 0.5 + 0.01 = 48.51, or -48.51 when
            // the direction matches negative.
            const double value = c.degrees + c.minutes / 60 + c.seconds / 3600;
            return c.direction == negative ? -value : value;
        };
        geoLocation.latitude = degrees(geoLocation.latComponents, 'S');
        geoLocation.longitude = degrees(geoLocation.lonComponents, 'W');
        // Waits until the loop is done as well, because the altitude may be read after its
        // reference.
        if (geoLocation.altitudeRef == 1)
            geoLocation.altitude = -geoLocation.altitude;
    }
    return ParseOk;
}
