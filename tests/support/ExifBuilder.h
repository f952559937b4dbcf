#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace keldratest {

// Builds EXIF APP1 segments in either byte order, entry by entry and in the order given, so that
// tests can lay out any directory, including lying counts and offsets.
class ExifBuilder
{
public:
    enum Directory { Ifd0 = 0, ExifIfd = 1, GpsIfd = 2 };
    enum Format : std::uint16_t { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5, SRational = 10 };

    explicit ExifBuilder(bool littleEndian = true) : m_little(littleEndian) {}

    // Text with its terminating NUL unless withNul is false.
    ExifBuilder &text(Directory dir, std::uint16_t tag, const std::string &value, bool withNul = true);
    ExifBuilder &shortValue(Directory dir, std::uint16_t tag, std::uint16_t value);
    ExifBuilder &longValue(Directory dir, std::uint16_t tag, std::uint32_t value);
    using Rationals = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    ExifBuilder &rationals(Directory dir, std::uint16_t tag, const Rationals &values, Format format = Rational);
    ExifBuilder &bytes(Directory dir, std::uint16_t tag, Format format, std::uint32_t count,
                       const std::vector<std::uint8_t> &value);

    // "Exif\0\0" and the TIFF structure; EXIF and GPS directories are linked from the first one
    // when they hold entries.
    std::vector<std::uint8_t> segment() const;
    // FF E1, the big-endian length and the segment.
    std::vector<std::uint8_t> app1() const;

    // The JPEG with the APP1 segment inserted right after its start-of-image marker.
    static std::vector<std::uint8_t> insertIntoJpeg(const std::vector<std::uint8_t> &jpeg,
                                                    const std::vector<std::uint8_t> &app1);
    // The smallest byte string that the EXIF reader takes for a JPEG: FF D8, the APP1, FF D9.
    std::vector<std::uint8_t> bareJpeg() const;

private:
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t format;
        std::uint32_t count;
        std::vector<std::uint8_t> value;
        int linkTo = -1; // the directory whose offset this entry holds
    };

    void put16(std::vector<std::uint8_t> &out, std::uint16_t v) const;
    void put32(std::vector<std::uint8_t> &out, std::uint32_t v) const;

    bool m_little;
    std::vector<Entry> m_dirs[3];
};

} // namespace keldratest
