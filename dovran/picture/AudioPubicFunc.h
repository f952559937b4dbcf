#pragma once

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <vector>

namespace Orlune {

// Static helpers of the picture code. A QObject only to own a translation context.
class AudioPubicFunc : public QObject
{
    Q_OBJECT
public:
    // The 256-entry colour ramp of a palette (see PaletteId.h for the entry format). Palettes
    // without a ramp of their own, and any value outside 0..15, get the ramp of PaletteBluered.
    // Any thread: the ramps are built once and only read afterwards.
    static std::vector<int> paletteRamp(unsigned palette);

    // The palette's colour-code image, a vertical scale with level 255 in the top row: 20 x 600
    // for palettes with a ramp of their own, 24 x 418 for the others; "bairen" outside 0..15.
    // The path is a Qt resource path. The image form may be loaded on any thread, the pixmap
    // form on the GUI thread only.
    static QString colorCodeImagePath(int palette);
    static QImage colorCodeImage(int palette);
    static QPixmap colorCodePixmap(int palette);

    // Whether the build number of version a (after its last "build"; a text without "build"
    // counts whole) is below that of b. Numbers that do not read count as 0.
    static bool compareAlgorithmVersion(const QString &a, const QString &b);

    // The value in fixed notation with that many decimals, in the default locale.
    static QString numberText(double value, int decimals);
};

} // namespace Orlune
