/*
 * Changes a few values inside a camera's EXIF payload and carries that payload from one JPEG to
 * another. findIn takes it out of the source, an ExifSegmentEditor edits it, app1() wraps it as a
 * segment and replaceIn puts that into the target. Directories store TIFF offsets, which fits()
 * and directoryFits() take; the get and put methods take payload positions, six higher, as
 * findEntry() answers them. Those methods check no bounds, so the range must be tested first. New
 * data goes to the end, which keeps offsets and positions found earlier usable.
 */
#include "dovran/picture/ExifSegmentEditor.h"

#include <algorithm>
#include <cstring>

namespace Orlune {

namespace {

constexpr std::size_t kTiffStart = 6; // behind "Exif\0\0"
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kMaxPayload = 65535 - 2; // a segment's length field counts itself
constexpr std::uint16_t kTagExifDirectory = 0x8769;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint16_t kTagPixelX = 0xA002;
constexpr std::uint16_t kTagPixelY = 0xA003;
constexpr std::uint16_t kFormatAscii = 2;
constexpr std::uint16_t kFormatShort = 3;
constexpr std::uint16_t kFormatLong = 4;
constexpr std::size_t kDateLength = 19;

bool isExifApp1(const std::uint8_t *segment, std::size_t length)
{
    // walkHeaders passes at least 4 bytes, so segment[1] is readable. 10 covers the marker, the
    // length and the six header bytes. Other APP1 content, such as XMP, fails the comparison.
    return segment[1] == 0xE1 && length >= 10 && std::memcmp(segment + 4, "Exif\0\0", 6) == 0;
}

// Walks the header segments of a JPEG up to its start of scan, calling visit(position, size) for
// each segment with a length field; visit answers true to stop. False when the headers run out
// of the data before the start of scan.
template <typename Visit>
bool walkHeaders(const std::uint8_t *jpeg, std::size_t length, Visit visit)
{
    if (length < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return false;
    std::size_t pos = 2;
    while (pos + 4 <= length) {
        if (jpeg[pos] != 0xFF)
            return false;
        const std::uint8_t marker = jpeg[pos + 1];
        // FF may be repeated as fill before a marker; moving on one byte makes FF FF E1 read as FF
        // E1.
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xDA)
            return true;
        // These markers have no length field, so there is no size to step over.
        if (marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            return false;
        const std::size_t size = 2 + ((std::size_t(jpeg[pos + 2]) << 8) | jpeg[pos + 3]);
        // The stored length counts its own two bytes, so a size below 4 cannot be right. The
        // subtraction cannot wrap, as the loop condition keeps pos below length.
        if (size < 4 || size > length - pos)
            return false;
        // An early stop also answers true, and the headers behind that segment are then unchecked.
        if (visit(pos, size))
            return true;
        pos += size;
    }
    return false;
}

} // namespace

ExifSegmentEditor::ExifSegmentEditor(std::vector<std::uint8_t> payload) : m_payload(std::move(payload))
{
    // The Exif header and the TIFF header take 14 bytes, which the reads below rely on. m_valid is
    // set in the last step, so an early return leaves an object that refuses edits.
    if (m_payload.size() < kTiffStart + 8 || std::memcmp(m_payload.data(), "Exif\0\0", 6) != 0)
        return;
    const std::uint8_t *order = m_payload.data() + kTiffStart;
    if (order[0] == 'I' && order[1] == 'I')
        m_little = true;
    else if (order[0] == 'M' && order[1] == 'M')
        m_little = false;
    else
        return;
    m_valid = get16(kTiffStart + 2) == 42 && directoryFits(firstDirectory());
}

std::size_t ExifSegmentEditor::tiff() const { return m_payload.size() - kTiffStart; }

bool ExifSegmentEditor::fits(std::uint64_t tiffOffset, std::uint64_t size) const
{
    return tiffOffset <= tiff() && size <= tiff() - tiffOffset;
}

std::uint16_t ExifSegmentEditor::get16(std::size_t pos) const
{
    const std::uint8_t *p = m_payload.data() + pos;
    return m_little ? std::uint16_t(p[0] | (p[1] << 8)) : std::uint16_t((p[0] << 8) | p[1]);
}

std::uint32_t ExifSegmentEditor::get32(std::size_t pos) const
{
    const std::uint32_t a = get16(pos), b = get16(pos + 2);
    return m_little ? a | (b << 16) : (a << 16) | b;
}

void ExifSegmentEditor::put16(std::size_t pos, std::uint16_t value)
{
    std::uint8_t *p = m_payload.data() + pos;
    p[m_little ? 0 : 1] = std::uint8_t(value);
    p[m_little ? 1 : 0] = std::uint8_t(value >> 8);
}

// The half stored first is the low one in little-endian and the high one in big-endian: 0x00018769
// becomes 69 87 01 00 or 00 01 87 69.
void ExifSegmentEditor::put32(std::size_t pos, std::uint32_t value)
{
    put16(pos + (m_little ? 0 : 2), std::uint16_t(value));
    put16(pos + (m_little ? 2 : 0), std::uint16_t(value >> 16));
}

std::uint32_t ExifSegmentEditor::firstDirectory() const { return get32(kTiffStart + 4); }

bool ExifSegmentEditor::directoryFits(std::uint32_t directory) const
{
    // Offset 0 means no directory. The first fits() makes the entry count readable; the second
    // covers the count, the entries and the link to the next directory: 10 entries need 2 + 120 +
    // 4 = 126 bytes.
    return directory != 0 && fits(directory, 2) && fits(directory, 2 + get16(kTiffStart + directory) * kEntrySize + 4);
}

std::size_t ExifSegmentEditor::findEntry(std::uint32_t directory, std::uint16_t tag) const
{
    if (!directoryFits(directory))
        return 0;
    const std::size_t first = kTiffStart + directory + 2;
    const std::size_t count = get16(kTiffStart + directory);
    for (std::size_t i = 0; i < count; ++i)
        if (get16(first + i * kEntrySize) == tag)
            return first + i * kEntrySize;
    // 0 is free to mean not found, because entries lie behind the six header bytes.
    return 0;
}

std::uint32_t ExifSegmentEditor::append(const std::vector<std::uint8_t> &bytes)
{
    // TIFF wants even offsets, so the pad byte goes in before the offset is taken.
    if (tiff() % 2)
        m_payload.push_back(0);
    const std::uint32_t offset = std::uint32_t(tiff());
    m_payload.insert(m_payload.end(), bytes.begin(), bytes.end());
    return offset;
}

// The value is stored as one four-byte number, which suits an offset or a LONG. A SHORT belongs in
// the first two bytes of the field and would need another layout in big-endian.
std::vector<std::uint8_t> ExifSegmentEditor::entryBytes(const Entry &entry) const
{
    std::vector<std::uint8_t> bytes(kEntrySize);
    auto store = [&](std::size_t at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + std::size_t(m_little ? i : size - 1 - i)] = std::uint8_t(value >> (8 * i));
    };
    store(0, entry.tag, 2);
    store(2, entry.format, 2);
    store(4, entry.count, 4);
    store(8, entry.value, 4);
    return bytes;
}

std::uint32_t ExifSegmentEditor::appendDirectoryWith(std::uint32_t directory, const Entry &entry)
{
    std::vector<std::vector<std::uint8_t>> entries;
    std::uint32_t next = 0;
    if (directoryFits(directory)) {
        const std::size_t first = kTiffStart + directory + 2;
        const std::size_t count = get16(kTiffStart + directory);
        // Entries are copied as raw bytes, so the offsets in them stay valid. They are taken out
        // before append(), which may reallocate m_payload. Leaving out the entry's tag makes the
        // new entry replace an old one.
        for (std::size_t i = 0; i < count; ++i)
            if (get16(first + i * kEntrySize) != entry.tag)
                entries.emplace_back(m_payload.begin() + long(first + i * kEntrySize),
                                     m_payload.begin() + long(first + (i + 1) * kEntrySize));
        // Carries the link to the following directory over to the copy; without it the chain would
        // end here.
        next = get32(first + count * kEntrySize);
    }
    entries.push_back(entryBytes(entry));
    const auto tagOf = [this](const std::vector<std::uint8_t> &e) {
        return m_little ? std::uint16_t(e[0] | (e[1] << 8)) : std::uint16_t((e[0] << 8) | e[1]);
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const auto &a, const auto &b) { return tagOf(a) < tagOf(b); });
    std::vector<std::uint8_t> bytes(2 + entries.size() * kEntrySize + 4);
    // Appends zeros to make the room, then fills them through the put methods, which follow the
    // byte order.
    const std::uint32_t offset = append(bytes);
    put16(kTiffStart + offset, std::uint16_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy(entries[i].begin(), entries[i].end(), m_payload.begin() + long(kTiffStart + offset + 2 + i * kEntrySize));
    put32(kTiffStart + offset + 2 + entries.size() * kEntrySize, next);
    return offset;
}

bool ExifSegmentEditor::setDateTimeOriginal(const std::string &date)
{
    if (!m_valid || date.size() != kDateLength)
        return false;
    const std::size_t link = findEntry(firstDirectory(), kTagExifDirectory);
    const std::uint32_t exif = link ? get32(link + 8) : 0;
    const std::size_t existing = findEntry(exif, kTagDateTimeOriginal);
    // Writing in place needs room for 19 characters and the NUL. A count of 20 or more exceeds the
    // four-byte field, so the field holds an offset.
    if (existing && get16(existing + 2) == kFormatAscii && get32(existing + 4) >= kDateLength + 1
        && fits(get32(existing + 8), kDateLength + 1)) {
        std::memcpy(m_payload.data() + kTiffStart + get32(existing + 8), date.c_str(), kDateLength + 1);
        return true;
    }
    const std::uint32_t text = append(std::vector<std::uint8_t>(date.c_str(), date.c_str() + kDateLength + 1));
    const std::uint32_t newExif = appendDirectoryWith(exif, {kTagDateTimeOriginal, kFormatAscii, kDateLength + 1, text});
    // link is a position, not a pointer, and survives the appends. With a readable EXIF directory,
    // redirecting its link is enough. Otherwise the first directory is copied with a new link, and
    // the TIFF header is pointed at the copy.
    if (link && directoryFits(exif))
        put32(link + 8, newExif);
    else
        put32(kTiffStart + 4, appendDirectoryWith(firstDirectory(), {kTagExifDirectory, kFormatLong, 1, newExif}));
    return true;
}

void ExifSegmentEditor::setPixelDimensions(std::uint32_t width, std::uint32_t height)
{
    if (!m_valid)
        return;
    const std::size_t link = findEntry(firstDirectory(), kTagExifDirectory);
    const std::uint32_t exif = link ? get32(link + 8) : 0;
    for (const auto &[tag, value] : {std::pair<std::uint16_t, std::uint32_t>{kTagPixelX, width}, {kTagPixelY, height}}) {
        const std::size_t entry = findEntry(exif, tag);
        // With a count of 1, a SHORT or LONG sits in the entry itself and can be overwritten
        // there.
        if (!entry || get32(entry + 4) != 1)
            continue;
        // A SHORT takes the first two bytes of the field in both byte orders. A value above 65535
        // does not fit and leaves the entry as it was.
        if (get16(entry + 2) == kFormatShort && value <= 0xFFFF)
            put16(entry + 8, std::uint16_t(value));
        else if (get16(entry + 2) == kFormatLong)
            put32(entry + 8, value);
    }
}

void ExifSegmentEditor::dropThumbnail()
{
    if (!m_valid)
        return;
    // A lying value written in place may have overwritten the first directory's offset.
    const std::uint32_t first = firstDirectory();
    if (!directoryFits(first))
        return;
    // The link lies behind the last entry, and 0 ends the chain. The thumbnail's bytes stay in the
    // payload and still count towards its size.
    put32(kTiffStart + first + 2 + get16(kTiffStart + first) * kEntrySize, 0);
}

std::vector<std::uint8_t> ExifSegmentEditor::app1() const
{
    // Size is tested here and not while editing, so a payload that grew too long shows up as an
    // empty result.
    if (!m_valid || m_payload.size() > kMaxPayload)
        return {};
    // The length is big-endian whatever the TIFF byte order: a payload of 1000 bytes gives 1002,
    // stored as 03 EA.
    std::vector<std::uint8_t> segment{0xFF, 0xE1, std::uint8_t((m_payload.size() + 2) >> 8),
                                      std::uint8_t(m_payload.size() + 2)};
    segment.insert(segment.end(), m_payload.begin(), m_payload.end());
    return segment;
}

std::vector<std::uint8_t> ExifSegmentEditor::findIn(const std::uint8_t *jpeg, std::size_t length)
{
    std::vector<std::uint8_t> payload;
    walkHeaders(jpeg, length, [&](std::size_t pos, std::size_t size) {
        if (!isExifApp1(jpeg + pos, size))
            return false;
        payload.assign(jpeg + pos + 4, jpeg + pos + size);
        return true;
    });
    return payload;
}

bool ExifSegmentEditor::replaceIn(std::vector<char> &jpeg, const std::vector<std::uint8_t> &app1)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(jpeg.data());
    // These defaults serve a JPEG without an EXIF segment: nothing is erased, and app1 goes in
    // right behind the start of image.
    std::size_t at = 2, old = 0;
    const bool readable = walkHeaders(bytes, jpeg.size(), [&](std::size_t pos, std::size_t size) {
        if (!isExifApp1(bytes + pos, size))
            return false;
        at = pos;
        old = size;
        return true;
    });
    if (!readable)
        return false;
    // bytes must not be used from here on, since these calls can move the data. An empty app1
    // removes the old segment and still answers true.
    jpeg.erase(jpeg.begin() + long(at), jpeg.begin() + long(at + old));
    jpeg.insert(jpeg.begin() + long(at), app1.begin(), app1.end());
    return true;
}

} // namespace Orlune
