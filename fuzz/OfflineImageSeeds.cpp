// Writes small thermal pictures of every layout into the folder given: the fuzz seed corpus.
#include "support/ThermalPicture.h"

#include <fstream>
#include <iostream>
#include <string>

using namespace keldratest;

// Builds a family of pictures by copying and cutting down, then serialises each one with
// buildThermalPicture and writes the bytes to its own .jpeg file. lean is copied from full, older
// and minimal from lean, and rangeFromModel from older, so a change made to one before the copy
// reaches those derived from it. oneJpeg starts afresh, because its option has to be given to
// fullThermalPicture.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <corpus folder>\n";
        return 2;
    }
    ThermalPicture full = fullThermalPicture();
    // Big fixed blocks make inputs slow to mutate; the seeds keep them out where a variant allows.
    ThermalPicture lean = full;
    lean.extend->diagnosis.reset();
    lean.extend->diagnosisEx.reset();
    lean.extend->diffTemp.reset();
    ThermalPicture older = lean;
    older.temp->version = 0;
    // The counts add up to 2, the number of rules in the next list; change both together.
    older.temp->smallCounts = {1, 0, 1, 0};
    older.temp->smallRules = {thermalRule(1, 0, "P", {{1, 1}}), thermalRule(2, 4, "Q", {{1, 1}, {4, 4}, {1, 4}})};
    ThermalPicture rangeFromModel = older;
    // Only the version differs from older, so the small rules stay.
    rangeFromModel.temp->version = 0x10001;
    ThermalPicture minimal = lean;
    minimal.extend.reset();
    minimal.textRemark.reset();
    minimal.voiceRemark.reset();
    minimal.bodyParams.reset();
    minimal.bios.reset();
    ThermalPictureOptions single;
    single.visibleJpeg = false;
    ThermalPicture oneJpeg = fullThermalPicture(single);
    oneJpeg.extend.reset();
    const struct {
        const char *name;
        // Refers to main's local pictures, which must outlive the table.
        const ThermalPicture &picture;
    } seeds[] = {{"full", full},           {"lean", lean},       {"v1-0-small-rules", older},
                 {"v1-1-1-range", rangeFromModel}, {"minimal", minimal}, {"one-jpeg-fusion-fallback", oneJpeg}};
    for (const auto &seed : seeds) {
        const Bytes bytes = buildThermalPicture(seed.picture).bytes;
        std::ofstream(std::string(argv[1]) + "/" + seed.name + ".jpeg", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    }
    return 0;
}
