/*
 * Generates small but complete grey JPEGs without an encoder. makeJpeg() writes the start marker,
 * an EXIF or JFIF segment, optional padding and the image; with a thumbnail it calls itself for an
 * 8x8 picture that exifBody() embeds. The segments pass through putSegment(), which adds marker
 * and length and enforces the size limit.
 */
#include "support/JpegFixture.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace keldratest {
namespace {

using Bytes = std::vector<std::uint8_t>;

void putU16BE(Bytes &out, unsigned value)
{
    out.push_back(std::uint8_t(value >> 8));
    out.push_back(std::uint8_t(value));
}

void putU16LE(Bytes &out, unsigned value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void putU32LE(Bytes &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

void putSegment(Bytes &out, std::uint8_t marker, const Bytes &body)
{
    // The 16-bit length includes its own two bytes, which leaves 0xFFFD for the body.
    if (body.size() + 2 > 0xFFFF)
        throw std::invalid_argument("JPEG segment too long");
    out.push_back(0xFF);
    out.push_back(marker);
    putU16BE(out, unsigned(body.size() + 2));
    out.insert(out.end(), body.begin(), body.end());
}

// One IFD entry of a little-endian TIFF structure.
void putIfdEntry(Bytes &out, unsigned tag, unsigned type, std::uint32_t count, std::uint32_t value)
{
    putU16LE(out, tag);
    putU16LE(out, type);
    putU32LE(out, count);
    putU32LE(out, value);
}

// "Exif\0\0" and a TIFF structure: IFD0 pointing to the EXIF IFD (DateTimeOriginal) and IFD1
// describing the thumbnail, which follows the tables.
Bytes exifBody(const std::string &dateTime, const Bytes &thumbnail)
{
    // Offsets from the TIFF header: 8 + (2 + 12 + 4) = 26, 26 + 18 = 44, 44 + (2 + 3 * 12 + 4) =
    // 86, and 86 + 20 characters of date = 106. Adding an entry moves everything after it.
    constexpr std::uint32_t kIfd0 = 8, kExifIfd = 26, kIfd1 = 44, kDateTime = 86, kThumbnail = 106;
    Bytes tiff = {'I', 'I', 0x2A, 0x00};
    putU32LE(tiff, kIfd0);
    putU16LE(tiff, 1);
    putIfdEntry(tiff, 0x8769, 4, 1, kExifIfd);
    putU32LE(tiff, kIfd1);
    putU16LE(tiff, 1);
    putIfdEntry(tiff, 0x9003, 2, 20, kDateTime);
    putU32LE(tiff, 0);
    putU16LE(tiff, 3);
    // A 16-bit value written as 32 bits still reads correctly, because little-endian order puts
    // its two bytes first.
    putIfdEntry(tiff, 0x0103, 3, 1, 6);
    putIfdEntry(tiff, 0x0201, 4, 1, kThumbnail);
    putIfdEntry(tiff, 0x0202, 4, 1, std::uint32_t(thumbnail.size()));
    putU32LE(tiff, 0);
    std::string text = dateTime;
    // Cuts or pads with blanks to 19 characters, which with the NUL give the 20 stated in the
    // entry.
    text.resize(19, ' ');
    tiff.insert(tiff.end(), text.begin(), text.end());
    tiff.push_back(0);
    if (tiff.size() != kThumbnail)
        throw std::logic_error("EXIF layout");
    tiff.insert(tiff.end(), thumbnail.begin(), thumbnail.end());
    Bytes body = {'E', 'x', 'i', 'f', 0, 0};
    body.insert(body.end(), tiff.begin(), tiff.end());
    return body;
}

Bytes jfifBody() { return {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}; }

// Comment segments of pseudo-random bytes, FF always followed by 00.
void putPadding(Bytes &out, std::size_t padding, std::uint32_t seed)
{
    std::mt19937 random(seed);
    // Each segment spends 4 bytes on marker and length and needs at least one of body. A remainder
    // of up to 4 bytes is dropped: 65540 gives one segment of 65537 and leaves 3 unwritten.
    while (padding >= 4 + 1) {
        const std::size_t bodySize = std::min<std::size_t>(padding - 4, 0xFFFD);
        Bytes body;
        body.reserve(bodySize);
        while (body.size() < bodySize) {
            const std::uint8_t value = std::uint8_t(random());
            // FF takes two bytes, so it is drawn again when only one is left; the body would
            // otherwise exceed bodySize.
            if (value == 0xFF && body.size() + 2 > bodySize)
                continue;
            body.push_back(value);
            if (value == 0xFF)
                body.push_back(0x00);
        }
        putSegment(out, 0xFE, body);
        padding -= bodySize + 4;
    }
}

// Quantisation, frame, Huffman tables, scan and end of image. Each 8x8 block is a DC difference
// of category 0 and an end-of-block, one one-bit code each: a flat grey image.
void putImage(Bytes &out, int width, int height)
{
    Bytes quantisation = {0x00};
    quantisation.insert(quantisation.end(), 64, 1);
    putSegment(out, 0xDB, quantisation);
    Bytes frame = {8};
    putU16BE(frame, unsigned(height));
    putU16BE(frame, unsigned(width));
    frame.insert(frame.end(), {1, 1, 0x11, 0});
    putSegment(out, 0xC0, frame);
    for (std::uint8_t tableClass : {0x00, 0x10}) {
        // One code of length 1 and none of the 15 longer lengths, so the single symbol is coded as
        // one 0 bit.
        Bytes table = {tableClass, 1};
        table.insert(table.end(), 15, 0);
        table.push_back(0); // the only symbol: category 0 (DC) or end-of-block (AC)
        putSegment(out, 0xC4, table);
    }
    putSegment(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
    // Two bits per block, with partial blocks rounded up: 20x10 gives 3 * 2 blocks and 12 bits.
    const std::size_t bits = std::size_t((width + 7) / 8) * std::size_t((height + 7) / 8) * 2;
    out.insert(out.end(), bits / 8, 0x00);
    // The last code bits are zeros and the rest of the byte is filled with ones: 12 bits end in
    // 0x0F. No scan byte can be FF, so no stuffing is needed.
    if (bits % 8)
        out.push_back(std::uint8_t(0xFF >> (bits % 8)));
    out.push_back(0xFF);
    out.push_back(0xD9);
}

} // namespace

std::vector<std::uint8_t> makeJpeg(const JpegFixtureOptions &options)
{
    Bytes out = {0xFF, 0xD8};
    if (options.exifThumbnail) {
        JpegFixtureOptions thumbnailOptions;
        thumbnailOptions.width = 8;
        thumbnailOptions.height = 8;
        // Apart from its size the thumbnail uses default options, so the recursion relies on
        // exifThumbnail being off by default.
        putSegment(out, 0xE1, exifBody(options.dateTimeOriginal, makeJpeg(thumbnailOptions)));
    } else {
        putSegment(out, 0xE0, jfifBody());
    }
    putPadding(out, options.padding, options.seed);
    putImage(out, options.width, options.height);
    return out;
}

} // namespace keldratest
