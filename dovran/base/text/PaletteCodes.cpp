/*
 * Converts palette ids to picture file codes and back through one array, where the index is the id
 * and the entry is the code.
 */
#include "dovran/base/text/PaletteCodes.h"

#include <iterator>

namespace Orlune {
namespace {

// Entries must stay distinct, or the reverse search would return the lower id.
constexpr int kFileCodeOfPalette[] = {0, 17, 10, 1, 19, 20, 9, 11, 15, 16, 14, 21, 12, 13, 18, 24};
constexpr int kPaletteCount = int(std::size(kFileCodeOfPalette));
constexpr int kSecondRangeStart = 19;
constexpr int kUnknownPaletteCode = 29;

} // namespace

int paletteToFileCode(int paletteId)
{
    // Id 21 becomes 2 and gives code 10, which reads back as id 2.
    if (paletteId >= kSecondRangeStart && paletteId < kSecondRangeStart + kPaletteCount)
        paletteId -= kSecondRangeStart;
    if (paletteId < 0 || paletteId >= kPaletteCount)
        return kUnknownPaletteCode;
    return kFileCodeOfPalette[paletteId];
}

int paletteFromFileCode(int fileCode)
{
    for (int id = 0; id < kPaletteCount; ++id) {
        if (kFileCodeOfPalette[id] == fileCode)
            return id;
    }
    return 0;
}

} // namespace Orlune
