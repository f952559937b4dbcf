#pragma once

#include "dovran/picture/FillColorTaskGroup.h"

#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Orlune {

// The pseudo-coloured, partly transparent cloud of an energy map. No widgets: it computes
// images only, on the caller's thread, which blocks while the colouring runs on short-lived
// band threads. Any thread.
class EnergyCloud
{
public:
    // Grey levels below the threshold are cleared: 20 for pictures whose algorithm build is newer
    // than "V2.1.11build230811", else 50.
    static int threshold(const QString &algorithmVersion);

    // The cloud of a width x height map of 8-bit levels (row-major, one byte per level): the map
    // enlarged 4 times, stretched above the threshold, enlarged 8 times more (1280 x 1024 for a
    // 40 x 32 map) and coloured from the palette's ramp with the pellucidity percent (0..100).
    // Format ARGB32. A null image when the map holds fewer than width x height levels or a size
    // is not positive.
    static QImage cloudImage(const std::vector<std::uint8_t> &map, int width, int height, int threshold,
                             int palette, std::uint8_t pellucidity);
    // The size of the cloud of a width x height map: 32 times each side.
    static QSize fullSize(int width, int height);
    // The same cloud made at size in one step: the stretched map is enlarged smoothly to size and
    // then coloured, so a cloud shown smaller never passes through the full size. It differs from
    // the full-size cloud smooth-scaled to size only by rounding (a few levels per channel). A
    // null image also when size is empty.
    static QImage cloudImage(const std::vector<std::uint8_t> &map, int width, int height, int threshold,
                             int palette, std::uint8_t pellucidity, const QSize &size);

    // Fills out with the 8-bit grey input enlarged 4 times (smooth) and its levels d stretched:
    // opaque black below t, else the opaque grey trunc(254 / (255 - t) x d + (t - 1) x 255 / (t - 255))
    // in single precision, clamped to 0..255. False when the input is null.
    static bool stretchGrayLevels(QImage &out, const QImage &grey, int t);

    // Colours all rows in one band per hardware thread (at least one), shared between the calling
    // thread and the worker pool's workers, and returns when every band has finished.
    static void fillColorParallel(std::vector<FillColorRow> rows);

    // The row ranges [first, end) of the bands for a row count and a hardware thread count: band
    // a takes rows a x n / k up to (a + 1) x n / k, with k at least 1.
    static std::vector<std::pair<std::size_t, std::size_t>> bandRanges(std::size_t rows, unsigned threads);

    // The level of a pixel of a grey image: (R x 11 + G x 16 + B x 5) >> 5.
    static int grayLevel(QRgb pixel) { return (qRed(pixel) * 11 + qGreen(pixel) * 16 + qBlue(pixel) * 5) >> 5; }
};

} // namespace Orlune
