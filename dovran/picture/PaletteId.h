#pragma once

#include <map>
#include <vector>

namespace Orlune {

// The pseudo-colour palettes of the energy cloud; a plain integer identifier 0..15. The name of
// each is the name of its colour-code image.
enum PaletteId : int {
    PaletteBairen = 0,     // white hot
    PaletteBinhuo = 1,
    PaletteCaihong = 2,    // rainbow
    PaletteHeiren = 3,     // black hot
    PaletteHongren = 4,    // red hot
    PaletteLvren = 5,
    PaletteRonghe1 = 6,
    PaletteRonghe2 = 7,    // black, red, yellow, white
    PaletteSecai1 = 8,
    PaletteSecai2 = 9,
    PaletteShenhese = 10,
    PaletteShenlan = 11,
    PaletteTiehong1 = 12,
    PaletteTiehong2 = 13,  // iron
    PaletteYu = 14,        // multi-band
    PaletteBluered = 15,   // blue to red
};

constexpr int kPaletteCount = 16;

// The colour-code image name of a palette ("bairen" ... "bluered"); "bairen" outside 0..15.
const char *paletteImageName(int palette);

// The ramps of the eight palettes that have one of their own, keyed by palette: 256 entries of
// 0x8000 | red << 10 | green << 5 | blue, 5 bits per channel, entry 0 for no energy.
std::map<int, std::vector<int>> buildPaletteRamps();

} // namespace Orlune
