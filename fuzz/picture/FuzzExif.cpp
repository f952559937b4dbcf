// The EXIF reader on any bytes, as a whole JPEG and as an APP1 segment.
#include "dovran/picture/ExifInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ExifInfo jpeg;
    jpeg.parseFrom(data, size);
    ExifInfo segment;
    segment.parseFromExifSegment(data, size);
    return 0;
}
