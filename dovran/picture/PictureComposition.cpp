/*
 * Decides whether a picture's composed image can be used again. The inputs of a composition are
 * serialised into one byte array, with the large blocks held beside it, and a later set of inputs
 * is compared with the one stored next to the image. Any input that affects the composed image has
 * to be written here, or a change to it would go unnoticed.
 */
#include "dovran/picture/PictureComposition.h"

#include "dovran/picture/CompositionLayout.h"
#include "dovran/picture/PictureSnapshot.h"

#include <QDataStream>
#include <QFont>
#include <QFontMetrics>

namespace Orlune {

PictureComposition PictureComposition::inputsOf(const PictureSnapshot &s)
{
    PictureComposition inputs;
    QDataStream out(&inputs.values, QIODevice::WriteOnly);
    // The two images enter by cache key, which changes when an image is modified, so their pixels
    // need not be written. The default font's key is included because the layout is measured with
    // that font.
    out << s.fileGray << s.filePalette << s.fileOpacity << s.displayWidth << s.displayHeight << s.regionMode
        << s.regionLeft << s.regionTop << s.regionWidth << s.regionHeight << s.grayChanged << s.gray << s.paletteChanged
        << s.palette << s.opacityChanged << s.opacity << s.lowerLimitChanged << s.lowerLimit
        << s.acousticImage.cacheKey() << s.visibleImage.cacheKey() << s.detectMode << s.resultValid << s.maxLevel
        << s.lowerLevel << s.distance << s.pressure << s.hasLeakModelPcm << s.hasImagingResult << s.hasSpectrum
        << s.maxColumnFraction << s.maxRowFraction << s.algorithmVersion << s.dischargeType << s.lengthUnit
        << s.pressureUnit << QFont().key();
    // The texts the layout writes, which follow the language and the units.
    const CompositionLayout layout = CompositionLayout::forCompose(s, QSize(s.displayWidth, s.displayHeight), 0,
                                                                   QFontMetrics(QFont()));
    for (const CompositionLayout::Box &box : layout.boxes)
        out << box.text;
    // The map by value: a save computes it again, equal when nothing changed.
    if (s.energyMap)
        out.writeRawData(reinterpret_cast<const char *>(s.energyMap->data()), int(s.energyMap->size()));
    inputs.acousticJpeg = s.acousticJpeg;
    inputs.prpd = s.prpd;
    return inputs;
}

bool PictureComposition::holdsImageFor(const PictureComposition &inputs) const
{
    // The discharge data is compared by pointer, so an equal block at another address counts as a
    // change; the JPEG is compared by its bytes.
    return !image.isNull() && values == inputs.values && prpd == inputs.prpd && acousticJpeg == inputs.acousticJpeg;
}

} // namespace Orlune
