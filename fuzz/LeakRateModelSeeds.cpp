// Writes valid leak-rate model blobs of every leak type and shape into the folder given: the fuzz
// seed corpus.
#include "support/LeakModelBlob.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace keldratest;

// Models are built in memory, then serialised one file each. The folder must already exist, as
// opening an ofstream creates none.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    LeakModel wide = plausibleLeakModel(2, 3, 30);
    wide.distanceIntervals = 5;
    wide.pressureIntervals = 7;
    LeakModel deep = plausibleLeakModel(3, 4);
    // The copy of the first layer becomes the second of the stack. It takes 8 inputs, so its
    // weights are resized to 8 * 8 = 64; resize keeps the copied values and gives 0.3 only to
    // added ones.
    deep.layers.insert(deep.layers.begin() + 1, deep.layers[0]);
    deep.layers[1].inputs = 8;
    deep.layers[1].weights.resize(8 * 8, 0.3);
    const struct {
        const char *name;
        LeakModel model;
    } seeds[] = {
        {"orifice", plausibleLeakModel(0, 1)},
        {"threaded", plausibleLeakModel(1, 2)},
        {"qc-wide", wide},
        {"other-three-layers", deep},
        {"constant", constantLeakModel(0, 2.5, 4000.0f)},
        {"never-positive", constantLeakModel(1, -1.0, 4000.0f)},
    };
    // The name becomes the file name, so two seeds sharing one would overwrite each other.
    for (const auto &seed : seeds) {
        const std::vector<uint8_t> bytes = seed.model.bytes();
        std::ofstream(std::string(argv[1]) + "/" + seed.name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
