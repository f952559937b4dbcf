// The EXIF reader on any bytes, as a whole JPEG and as an APP1 segment; and the saver's editor of
// a camera's EXIF segment on the segment it finds in the same bytes, with every edit a save makes.
#include "dovran/picture/ExifInfo.h"
#include "dovran/picture/ExifSegmentEditor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ExifInfo jpeg;
    jpeg.parseFrom(data, size);
    ExifInfo segment;
    segment.parseFromExifSegment(data, size);

    Orlune::ExifSegmentEditor editor(Orlune::ExifSegmentEditor::findIn(data, size));
    editor.setDateTimeOriginal("2024:05:17 09:30:00");
    editor.setPixelDimensions(664, 480);
    editor.dropThumbnail();
    const std::vector<std::uint8_t> app1 = editor.app1();
    std::vector<char> copy(data, data + size);
    if (!app1.empty())
        Orlune::ExifSegmentEditor::replaceIn(copy, app1);
    return 0;
}
