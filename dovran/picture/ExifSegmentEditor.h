#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Orlune {

// Edits a camera's EXIF segment so that it can travel on with a new image: everything the camera
// wrote (make, model, GPS, exposure, ...) stays byte for byte, and only the values that describe
// the new image change. Values that do not fit in place are appended behind the TIFF data and
// their directory is copied there with the new entry, so no stored offset ever moves. Both byte
// orders. Plain C++, no Qt; any thread.
class ExifSegmentEditor
{
public:
    // payload: the APP1 segment's bytes after its length field, beginning "Exif\0\0".
    explicit ExifSegmentEditor(std::vector<std::uint8_t> payload);

    // False when the payload is no EXIF segment with a readable first directory; the editing
    // calls then do nothing.
    bool valid() const { return m_valid; }

    // Sets DateTimeOriginal (tag 36867) to the 19-character "yyyy:MM:dd hh:mm:ss", adding the
    // tag, and the EXIF directory, when the camera wrote none. False when the text has another
    // length or the segment is not valid.
    bool setDateTimeOriginal(const std::string &date);

    // Sets PixelXDimension and PixelYDimension (tags 40962, 40963) where the camera wrote them.
    void setPixelDimensions(std::uint32_t width, std::uint32_t height);

    // Unlinks the second directory (the thumbnail's), whose image no longer matches.
    void dropThumbnail();

    // The APP1 segment: FF E1, the length and the edited payload; empty when the segment would
    // exceed the 65535 bytes a JPEG segment holds, or is not valid.
    std::vector<std::uint8_t> app1() const;

    // The payload of the first APP1 "Exif" segment in the header of a JPEG; empty when there is
    // none or the headers run out of the data.
    static std::vector<std::uint8_t> findIn(const std::uint8_t *jpeg, std::size_t length);

    // jpeg with its first APP1 "Exif" segment replaced by app1 (inserted after the start of
    // image when it has none). False, leaving jpeg unchanged, when jpeg is no readable JPEG.
    static bool replaceIn(std::vector<char> &jpeg, const std::vector<std::uint8_t> &app1);

private:
    struct Entry
    {
        std::uint16_t tag;
        std::uint16_t format;
        std::uint32_t count;
        std::uint32_t value;
    };

    std::size_t tiff() const;
    bool fits(std::uint64_t tiffOffset, std::uint64_t size) const;
    std::uint16_t get16(std::size_t pos) const;
    std::uint32_t get32(std::size_t pos) const;
    void put16(std::size_t pos, std::uint16_t value);
    void put32(std::size_t pos, std::uint32_t value);

    std::uint32_t firstDirectory() const;
    bool directoryFits(std::uint32_t directory) const;
    // Payload position of the entry with this tag in the directory, or 0.
    std::size_t findEntry(std::uint32_t directory, std::uint16_t tag) const;
    // Appends bytes (word-aligned) behind the TIFF data; answers their TIFF offset.
    std::uint32_t append(const std::vector<std::uint8_t> &bytes);
    // Appends a copy of the directory (none for 0) with the entry added or replaced, in tag order.
    std::uint32_t appendDirectoryWith(std::uint32_t directory, const Entry &entry);
    std::vector<std::uint8_t> entryBytes(const Entry &entry) const;

    std::vector<std::uint8_t> m_payload;
    bool m_little = true;
    bool m_valid = false;
};

} // namespace Orlune
