#pragma once

#include <QRgb>

#include <cstdint>
#include <vector>

namespace Orlune {

// One row of a cloud to colour, in place: on entry every word of the row is an opaque grey pixel
// of the enlarged energy map, whose level is (R x 11 + G x 16 + B x 5) >> 5; colouring replaces
// it with the cloud pixel's ARGB32 word. All rows of one cloud share palette and pellucidity.
struct FillColorRow
{
    QRgb *pixels = nullptr;
    int count = 0;
    int palette = 0;
    std::uint8_t pellucidity = 0;
};

// The colouring of one band of cloud rows: a callable run once on a band thread. It writes only
// the pixels of its own rows.
class FillColorTaskGroup
{
public:
    explicit FillColorTaskGroup(std::vector<FillColorRow> rows);

    // Colours every pixel of every row from its level and the ramp of the first row's palette.
    void operator()();

    // Writes the pixel's non-premultiplied ARGB word for a level and a pellucidity percent, and
    // returns it: level 0 is transparent black; otherwise the ramp colour with alpha
    // trunc(P x 2.55) (low 8 bits), faded linearly below level 30. Needs the ramp, which
    // operator() fetches.
    QRgb colorPixel(QRgb *pixel, std::uint8_t level, std::uint8_t pellucidity) const;

private:
    std::vector<FillColorRow> m_rows;
    std::vector<int> m_ramp;
};

} // namespace Orlune
