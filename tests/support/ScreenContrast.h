#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

namespace keldratest {

// WCAG relative luminance of a colour (0 black .. 1 white) and the contrast ratio of two colours
// (1 .. 21); texts need at least 4.5, other marks 3.
double luminance(QRgb rgb);
double contrast(QRgb a, QRgb b);

// The most common colour inside a rectangle of a screenshot (opaque); black for a rectangle outside
// the picture.
QRgb dominantColour(const QImage &shot, const QRect &area);

// The contrast of a text or mark inside a rectangle of a screenshot: the most common colour is the
// background, the colour farthest from it the text's own (glyph cores are drawn in the full
// colour). 0 for a rectangle outside the picture.
double textContrast(const QImage &shot, const QRect &area);

// Where two shots of the same size differ: how many pixels, and the lowest and the highest contrast
// between a changed pixel's two colours (21 and 1 when none changed).
struct PixelChange
{
    int count = 0;
    double weakest = 21;
    double strongest = 1;
};
PixelChange pixelChange(const QImage &before, const QImage &after);

} // namespace keldratest
