/*
 * Measures contrast in screenshots by WCAG luminance. The area functions share one colour
 * histogram, whose most frequent entry counts as the background, while pixelChange compares two
 * shots pixel by pixel.
 */
#include "support/ScreenContrast.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace keldratest {

double luminance(QRgb rgb)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The order of the colours does not matter; black and white give 1.05 / 0.05 = 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {
// Clips the area to the picture, so an outside area gives an empty result. Forcing alpha to opaque
// counts equal colours together.
QHash<QRgb, int> colourCounts(const QImage &shot, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[shot.pixel(x, y) | 0xFF000000u];
    return counts;
}
} // namespace

// Between equally frequent colours the hash order decides.
QRgb dominantColour(const QImage &shot, const QRect &area)
{
    const QHash<QRgb, int> counts = colourCounts(shot, area);
    return counts.isEmpty() ? qRgb(0, 0, 0) : std::max_element(counts.begin(), counts.end()).key();
}

double textContrast(const QImage &shot, const QRect &area)
{
    const QHash<QRgb, int> counts = colourCounts(shot, area);
    if (counts.isEmpty())
        return 0;
    const QRgb background = std::max_element(counts.begin(), counts.end()).key();
    double best = 1;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        best = std::max(best, contrast(it.key(), background));
    return best;
}

// Compares the common top-left part if sizes differ. Alpha takes part in the comparison but not in
// the ratio, so an alpha-only change counts with ratio 1.
PixelChange pixelChange(const QImage &before, const QImage &after)
{
    PixelChange change;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y) {
        for (int x = 0; x < std::min(before.width(), after.width()); ++x) {
            if (before.pixel(x, y) == after.pixel(x, y))
                continue;
            const double ratio = contrast(before.pixel(x, y), after.pixel(x, y));
            ++change.count;
            change.weakest = std::min(change.weakest, ratio);
            change.strongest = std::max(change.strongest, ratio);
        }
    }
    return change;
}

} // namespace keldratest
