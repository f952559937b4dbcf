#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keldratest {

struct JpegFixtureOptions {
    int width = 16;
    int height = 16;
    // An APP1 EXIF segment (first behind FF D8) carrying DateTimeOriginal and a thumbnail: a
    // complete inner JPEG with its own FF D8 ... FF D9. Without it, a JFIF APP0 segment.
    bool exifThumbnail = false;
    std::string dateTimeOriginal = "2024:05:17 09:30:00"; // "YYYY:MM:DD hh:mm:ss"
    // Bytes of comment segments that grow the file to a realistic size. Their content is
    // pseudo-random with every FF followed by 00, as in entropy-coded data, so no marker appears.
    std::size_t padding = 0;
    std::uint32_t seed = 1;
};

// A baseline greyscale JPEG of a flat mid-grey image that real decoders (Qt, ffmpeg, exiftool)
// read. The first segment behind FF D8 is the EXIF or JFIF segment.
std::vector<std::uint8_t> makeJpeg(const JpegFixtureOptions &options);

} // namespace keldratest
