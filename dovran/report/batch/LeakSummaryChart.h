#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace Orlune {

// The leak summary's pie chart of leaks per level, and the colour run its slices take.
class LeakSummaryChart
{
public:
    // Level (the slice's label) -> (count, the slice's colour 0xRRGGBB). Slices follow the keys
    // in ascending order.
    using PieValues = std::map<int, std::pair<std::uint32_t, std::int32_t>>;

    static constexpr int chartSize = 300; // pixels, square

    // n colours 0xRRGGBB blending from the first towards the second: channel c of colour i is
    // (n - i) x a.c / n + i x b.c / n, each product divided on its own with integer division.
    // Colour 0 is the first colour; the last is one step short of the second. Each text is read
    // as a base-16 number (QString::toInt; "0x" may lead, "#" may not); a text that does not read
    // counts as black, and the top byte is ignored. Nothing for n <= 0. Any thread.
    static std::vector<int> generateGradientColors(const QString &color1Hex, const QString &color2Hex, int iNumber);

    // The 300 x 300 chart on a transparent background: pie centred at (150, 150) with radius 80,
    // flat sectors with white edges of width 1, each labelled with its level in decimal 10 pixels
    // outside the pie with a join line. An empty map gives an empty transparent image. Any thread.
    static QImage renderPie(const PieValues &pieValueDict);

    // renderPie into a pixmap; always true. GUI thread (pixmaps).
    static bool generateLDSumPic(QPixmap &outPixMap, const PieValues &pieValueDict);
};

} // namespace Orlune
