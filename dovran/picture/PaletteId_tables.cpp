/*
 * Builds colour ramps of 256 entries and names the palettes' images. Three ramps are computed
 * directly from the index, while five are interpolated from break points; both kinds pack their
 * channels through the same function. Nothing is cached here: each call builds the whole map anew.
 */
#include "dovran/picture/PaletteId.h"

#include <cmath>

namespace Orlune {
namespace {

// Indexed by palette number, so the order must follow PaletteId.
const char *const kImageNames[kPaletteCount] = {
    "bairen", "binhuo", "caihong", "heiren", "hongren", "lvren", "ronghe1", "ronghe2",
    "secai1", "secai2", "shenhese", "shenlan", "tiehong1", "tiehong2", "yu", "bluered"};

// Channels run from 0 to 31. Within a palette the indices must rise strictly, since two equal
// neighbours would divide by zero, and they must run from 0 to 255 to fill the ramp.
struct BreakPoint { int index, red, green, blue; };

// Piecewise-linear ramps: every channel runs along the line between neighbouring break points.
const std::map<int, std::vector<BreakPoint>> kBreakPoints = {
    {PaletteCaihong, {{0, 0, 0, 0}, {16, 11, 0, 8}, {31, 0, 0, 15}, {64, 0, 0, 31}, {128, 0, 31, 0},
                      {192, 31, 0, 0}, {224, 31, 31, 16}, {255, 31, 31, 31}}},
    {PaletteRonghe2, {{0, 0, 0, 0}, {85, 31, 0, 0}, {170, 31, 31, 0}, {255, 31, 31, 31}}},
    {PaletteTiehong2, {{0, 0, 0, 0}, {7, 0, 0, 6}, {21, 1, 0, 13}, {37, 5, 0, 15}, {93, 23, 0, 18},
                       {121, 27, 5, 11}, {134, 28, 8, 3}, {146, 29, 10, 1}, {221, 31, 27, 2},
                       {233, 31, 29, 11}, {255, 31, 31, 31}}},
    {PaletteYu, {{0, 0, 0, 0}, {32, 31, 0, 31}, {64, 1, 0, 23}, {70, 0, 3, 23}, {86, 0, 18, 27},
                 {101, 0, 31, 31}, {125, 0, 18, 8}, {133, 0, 15, 2}, {136, 0, 13, 0}, {140, 2, 15, 0},
                 {170, 30, 30, 0}, {174, 31, 30, 0}, {207, 25, 0, 0}, {225, 27, 12, 12},
                 {240, 29, 22, 22}, {254, 31, 31, 31}, {255, 31, 31, 31}}},
    {PaletteBluered, {{0, 0, 0, 17}, {31, 0, 0, 31}, {95, 0, 31, 31}, {160, 31, 31, 0}, {225, 31, 0, 0},
                      {255, 16, 0, 0}}},
};

// Channels are not masked: a value above 31 would spill into the neighbouring channel. Full red,
// (31, 0, 0), gives 0xFC00.
int entry(int red, int green, int blue) { return 0x8000 | red << 10 | green << 5 | blue; }

// Each channel is the line's value rounded to the nearest step.
int along(int from, int to, int i, int start, int end)
{
    // The double keeps the fraction until rounding, and halves go away from zero: from 0 to 11
    // over indices 0 to 16, index 8 gives 5.5 and so 6.
    return static_cast<int>(std::lround(from + double(to - from) * (i - start) / (end - start)));
}

std::vector<int> piecewiseRamp(const std::vector<BreakPoint> &points)
{
    std::vector<int> ramp(256);
    for (std::size_t s = 1; s < points.size(); ++s) {
        const BreakPoint &a = points[s - 1];
        const BreakPoint &b = points[s];
        // Both ends are included, so an inner break point is written by two segments, each time
        // with its exact colour.
        for (int i = a.index; i <= b.index; ++i)
            ramp[i] = entry(along(a.red, b.red, i, a.index, b.index), along(a.green, b.green, i, a.index, b.index),
                            along(a.blue, b.blue, i, a.index, b.index));
    }
    return ramp;
}

} // namespace

const char *paletteImageName(int palette)
{
    return palette >= 0 && palette < kPaletteCount ? kImageNames[palette] : kImageNames[PaletteBairen];
}

std::map<int, std::vector<int>> buildPaletteRamps()
{
    std::map<int, std::vector<int>> ramps;
    std::vector<int> whiteHot(256), blackHot(256), redHot(256);
    for (int i = 0; i < 256; ++i) {
        // Five bits hold 32 levels, so eight neighbouring entries share one: 0 to 7 give level 0,
        // 248 to 255 give level 31.
        const int level = i >> 3;
        whiteHot[i] = entry(level, level, level);
        blackHot[i] = entry(31 - level, 31 - level, 31 - level);
        redHot[i] = entry(level, 0, 0);
    }
    ramps[PaletteBairen] = whiteHot;
    ramps[PaletteHeiren] = blackHot;
    ramps[PaletteHongren] = redHot;
    for (const auto &[palette, points] : kBreakPoints)
        ramps[palette] = piecewiseRamp(points);
    return ramps;
}

} // namespace Orlune
