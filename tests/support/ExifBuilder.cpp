/*
 * Collects directory entries whose values are encoded in the chosen byte order as they are added,
 * then lays them out as an EXIF segment. segment() first computes where each directory and the
 * value area begin, then writes the tables and gathers long values behind them. app1() wraps the
 * result in a marker and length, and insertIntoJpeg() places it in a picture.
 */
#include "support/ExifBuilder.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace keldratest {

void ExifBuilder::put16(std::vector<std::uint8_t> &out, std::uint16_t v) const
{
    if (m_little) {
        out.push_back(std::uint8_t(v));
        out.push_back(std::uint8_t(v >> 8));
    } else {
        out.push_back(std::uint8_t(v >> 8));
        out.push_back(std::uint8_t(v));
    }
}

// Both the halves and the bytes within them change order: 0x01020304 becomes 04 03 02 01 in
// little-endian and 01 02 03 04 in big-endian.
void ExifBuilder::put32(std::vector<std::uint8_t> &out, std::uint32_t v) const
{
    if (m_little) {
        put16(out, std::uint16_t(v));
        put16(out, std::uint16_t(v >> 16));
    } else {
        put16(out, std::uint16_t(v >> 16));
        put16(out, std::uint16_t(v));
    }
}

ExifBuilder &ExifBuilder::text(Directory dir, std::uint16_t tag, const std::string &value, bool withNul)
{
    std::vector<std::uint8_t> bytes(value.begin(), value.end());
    if (withNul)
        bytes.push_back(0);
    // The count includes the NUL: "AB" is stored as 3 bytes with count 3.
    m_dirs[dir].push_back({tag, Ascii, std::uint32_t(bytes.size()), bytes});
    return *this;
}

ExifBuilder &ExifBuilder::shortValue(Directory dir, std::uint16_t tag, std::uint16_t value)
{
    std::vector<std::uint8_t> bytes;
    put16(bytes, value);
    m_dirs[dir].push_back({tag, Short, 1, bytes});
    return *this;
}

ExifBuilder &ExifBuilder::longValue(Directory dir, std::uint16_t tag, std::uint32_t value)
{
    std::vector<std::uint8_t> bytes;
    put32(bytes, value);
    m_dirs[dir].push_back({tag, Long, 1, bytes});
    return *this;
}

// The count is the number of pairs, each 8 bytes long, so even a single one goes to the value
// area. For SRational, negative numbers are passed as their 32-bit pattern.
ExifBuilder &ExifBuilder::rationals(Directory dir, std::uint16_t tag, const Rationals &values, Format format)
{
    std::vector<std::uint8_t> bytes;
    for (const auto &v : values) {
        put32(bytes, v.first);
        put32(bytes, v.second);
    }
    m_dirs[dir].push_back({tag, format, std::uint32_t(values.size()), bytes});
    return *this;
}

// Count and value are not compared. The size of the value alone decides whether it is stored
// inline, so a false count leaves the layout intact.
ExifBuilder &ExifBuilder::bytes(Directory dir, std::uint16_t tag, Format format, std::uint32_t count,
                                const std::vector<std::uint8_t> &value)
{
    m_dirs[dir].push_back({tag, format, count, value});
    return *this;
}

std::vector<std::uint8_t> ExifBuilder::segment() const
{
    // Directories first (first, EXIF, GPS), then every value longer than four bytes.
    std::vector<Entry> dirs[3] = {m_dirs[0], m_dirs[1], m_dirs[2]};
    // Tags of the EXIF and GPS directory pointers; index 0 is a filler, as nothing links to the
    // first directory.
    const std::uint16_t links[3] = {0, 34665, 34853};
    for (int d = 1; d < 3; ++d) {
        // Links must be added before the offsets are computed, since each one lengthens the first
        // directory by 12 bytes. They follow the caller's entries and are not sorted by tag.
        if (!dirs[d].empty())
            dirs[0].push_back({links[d], Long, 1, {}, d});
    }
    std::uint32_t dirOffset[3];
    // Offsets count from the TIFF header, which takes 8 bytes. With two entries in the first
    // directory and one in EXIF, EXIF starts at 8 + 2 + 24 + 4 = 38 and the values at 38 + 18 =
    // 56.
    std::uint32_t offset = 8;
    for (int d = 0; d < 3; ++d) {
        dirOffset[d] = offset;
        if (d == 0 || !dirs[d].empty())
            offset += 2 + 12 * std::uint32_t(dirs[d].size()) + 4;
    }
    std::vector<std::uint8_t> data;
    std::vector<std::uint8_t> tiff;
    tiff.push_back(m_little ? 'I' : 'M');
    tiff.push_back(m_little ? 'I' : 'M');
    put16(tiff, 42);
    put32(tiff, dirOffset[0]);
    for (int d = 0; d < 3; ++d) {
        if (d != 0 && dirs[d].empty())
            continue;
        put16(tiff, std::uint16_t(dirs[d].size()));
        for (const Entry &e : dirs[d]) {
            put16(tiff, e.tag);
            put16(tiff, e.format);
            put32(tiff, e.count);
            if (e.linkTo >= 0) {
                put32(tiff, dirOffset[e.linkTo]);
            } else if (e.value.size() <= 4) {
                std::vector<std::uint8_t> inline4 = e.value;
                // Short values sit at the start of the field in either byte order: a big-endian
                // Short of 5 becomes 00 05 00 00.
                inline4.resize(4, 0);
                tiff.insert(tiff.end(), inline4.begin(), inline4.end());
            } else {
                put32(tiff, offset + std::uint32_t(data.size()));
                data.insert(data.end(), e.value.begin(), e.value.end());
                // Keeps each value on an even offset; the tables before them always have an even
                // size.
                if (data.size() % 2)
                    data.push_back(0);
            }
        }
        // No next directory, so the chain ends after each one.
        put32(tiff, 0);
    }
    // The value offsets already written rely on the tables ending exactly here.
    if (tiff.size() != offset)
        throw std::logic_error("EXIF layout mismatch");
    static const std::uint8_t exifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
    std::vector<std::uint8_t> out;
    out.reserve(sizeof exifHeader + tiff.size() + data.size());
    out.insert(out.end(), std::begin(exifHeader), std::end(exifHeader));
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> ExifBuilder::app1() const
{
    const std::vector<std::uint8_t> seg = segment();
    // The length field counts its own two bytes but not the marker, so a segment can have at most
    // 65533 bytes.
    const std::size_t length = seg.size() + 2;
    if (length > 0xFFFF)
        throw std::length_error("EXIF segment too long");
    const std::uint8_t marker[] = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)};
    std::vector<std::uint8_t> out;
    out.reserve(sizeof marker + seg.size());
    out.insert(out.end(), std::begin(marker), std::end(marker));
    out.insert(out.end(), seg.begin(), seg.end());
    return out;
}

std::vector<std::uint8_t> ExifBuilder::insertIntoJpeg(const std::vector<std::uint8_t> &jpeg,
                                                      const std::vector<std::uint8_t> &app1)
{
    if (jpeg.size() < 2 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        throw std::invalid_argument("not a JPEG");
    std::vector<std::uint8_t> out(jpeg.size() + app1.size());
    const auto afterStart = std::copy(jpeg.begin(), jpeg.begin() + 2, out.begin());
    std::copy(jpeg.begin() + 2, jpeg.end(), std::copy(app1.begin(), app1.end(), afterStart));
    return out;
}

std::vector<std::uint8_t> ExifBuilder::bareJpeg() const
{
    return insertIntoJpeg({0xFF, 0xD8, 0xFF, 0xD9}, app1());
}

} // namespace keldratest
