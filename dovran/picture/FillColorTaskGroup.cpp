/*
 * Colours a band of rows through a 256-entry table that is rebuilt when the pellucidity differs
 * from the previous row's, so the work per pixel is one grey-level lookup.
 */
#include "dovran/picture/FillColorTaskGroup.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/EnergyCloud.h"

#include <array>

namespace Orlune {
namespace {

// Stretches 5 bits to 8 by repeating the top bits at the bottom, which keeps both ends exact: 0
// gives 0, 16 gives 132, 31 gives 255.
int widen(int channel) { return (channel << 3) | (channel >> 2); }

} // namespace

FillColorTaskGroup::FillColorTaskGroup(std::vector<FillColorRow> rows) : m_rows(std::move(rows)) {}

void FillColorTaskGroup::operator()()
{
    if (m_rows.empty())
        return;
    m_ramp = AudioPubicFunc::paletteRamp(static_cast<unsigned>(m_rows.front().palette));
    // A pixel depends only on its level and the row's pellucidity, so each of the 256 colours
    // is worked out once by colorPixel and then copied.
    std::array<QRgb, 256> colors{};
    // No 8-bit pellucidity equals -1, so the first row fills the table.
    int colorsFor = -1;
    for (const FillColorRow &row : m_rows) {
        if (row.pellucidity != colorsFor) {
            for (int level = 0; level < 256; ++level)
                colorPixel(&colors[level], static_cast<std::uint8_t>(level), row.pellucidity);
            colorsFor = row.pellucidity;
        }
        for (QRgb *pixel = row.pixels, *end = row.pixels + row.count; pixel != end; ++pixel)
            *pixel = colors[EnergyCloud::grayLevel(*pixel)];
    }
}

QRgb FillColorTaskGroup::colorPixel(QRgb *pixel, std::uint8_t level, std::uint8_t pellucidity) const
{
    if (level == 0 || m_ramp.size() < 256) {
        *pixel = 0;
        return 0;
    }
    const int e = m_ramp[level];
    const int opacity = static_cast<std::uint8_t>(static_cast<int>(pellucidity * 2.55));
    // With pellucidity 50 the opacity is 127: level 15 gets 63, level 30 and above get 127.
    const int alpha = level < 30 ? static_cast<int>(level / 30.0 * opacity) : opacity;
    *pixel = qRgba(widen((e >> 10) & 31), widen((e >> 5) & 31), widen(e & 31), alpha);
    return *pixel;
}

} // namespace Orlune
