// Writes small acoustic pictures of every layout into the folder given: the fuzz seed corpus.
#include "support/AcousticPictureBuilder.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace keldratest;

// Each table row switches parts of one small base picture on or off, and the built bytes go to a
// file named after the row.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    // Two channels of 16 frames keep the files short; these sizes are shared by all seeds.
    AcousticPictureOptions small;
    small.channels = 2;
    small.frames = 16;
    small.algorithmDataBytes = 32;
    struct Seed {
        const char *name;
        bool raw, visible, thumbnail, minimal;
    };
    // The flags follow the order raw, visible, thumbnail, minimal, so the last row has raw data,
    // no visible JPEG, a thumbnail and no optional blocks.
    const Seed seeds[] = {
        {"pcm-two-jpegs-thumbnail", false, true, true, false},
        {"pcm-one-jpeg", false, false, false, false},
        {"raw-two-jpegs", true, true, false, false},
        {"raw-one-jpeg-thumbnail-minimal", true, false, true, true},
    };
    for (const Seed &seed : seeds) {
        AcousticPictureOptions options = small;
        options.rawData = seed.raw;
        options.visibleJpeg = seed.visible;
        options.exifThumbnail = seed.thumbnail;
        AcousticPicture picture = fullAcousticPicture(options);
        // Blocks are dropped from the finished picture but before build(), which turns what is
        // left into bytes.
        if (seed.minimal)
            dropOptionalBlocks(picture);
        const Bytes bytes = AcousticPictureBuilder(picture).build().bytes;
        std::ofstream(std::string(argv[1]) + "/" + seed.name + ".jpeg", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
