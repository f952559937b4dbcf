/*
 * Turns a map of 8-bit levels into a coloured ARGB image. The map is enlarged and stretched as
 * grey, enlarged again to the final size, and only then coloured row by row, so the smoothing
 * blends levels and not palette colours. The rows hold raw pointers into the target image, which
 * works because fillColorParallel returns only after the last band is done.
 */
#include "dovran/picture/EnergyCloud.h"

#include "dovran/picture/AudioPubicFunc.h"

#include "cplusplusx/SharedWork.h"

#include <algorithm>
#include <iterator>
#include <thread>

namespace Orlune {
namespace {

const QString kReferenceVersion = QStringLiteral("V2.1.11build230811");
constexpr int kFirstScale = 4;
constexpr int kSecondScale = 8;

} // namespace

int EnergyCloud::threshold(const QString &algorithmVersion)
{
    return AudioPubicFunc::compareAlgorithmVersion(kReferenceVersion, algorithmVersion) ? 20 : 50;
}

bool EnergyCloud::stretchGrayLevels(QImage &out, const QImage &grey, int t)
{
    if (grey.isNull())
        return false;
    out = grey.scaled(grey.width() * kFirstScale, grey.height() * kFirstScale, Qt::IgnoreAspectRatio,
                      Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return false;
    // The line through these two values maps t to 1 and 255 to 255. For t = 50 the gain is 254 /
    // 205 = 1.239 and the offset -60.95, so level 50 gives 61.95 - 60.95 = 1. t has to stay below
    // 255, where both divisors are zero.
    const float gain = 254.0f / float(255 - t);
    const float offset = float(t - 1) * 255.0f / float(t - 255);
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int d = grayLevel(line[x]);
            if (d < t) {
                line[x] = qRgba(0, 0, 0, 255);
                continue;
            }
            const float v = std::clamp(gain * float(d) + offset, 0.0f, 255.0f);
            const int e = static_cast<int>(v);
            line[x] = qRgba(e, e, e, 255);
        }
    }
    return true;
}

std::vector<std::pair<std::size_t, std::size_t>> EnergyCloud::bandRanges(std::size_t rows, unsigned threads)
{
    // At least one band is needed because hardware_concurrency may return 0. Each band ends where
    // the next begins, so no row is lost or coloured twice: 10 rows in 4 bands give 0..2, 2..5,
    // 5..7 and 7..10, ends excluded. With more bands than rows some are empty.
    const std::uint64_t k = std::max(1u, threads);
    std::vector<std::pair<std::size_t, std::size_t>> bands;
    for (std::uint64_t a = 0; a < k; ++a)
        bands.emplace_back(std::size_t(a * rows / k), std::size_t((a + 1) * rows / k));
    return bands;
}

void EnergyCloud::fillColorParallel(std::vector<FillColorRow> rows)
{
    // The bands are shared between this thread and the worker pool (see runShared), so the cloud is
    // finished even while the pool is busy or absent, and no thread is started per cloud.
    std::vector<FillColorTaskGroup> groups;
    for (const auto &[first, end] : bandRanges(rows.size(), std::thread::hardware_concurrency()))
        groups.emplace_back(std::vector<FillColorRow>(std::make_move_iterator(rows.begin() + first),
                                                      std::make_move_iterator(rows.begin() + end)));
    cplusplusx::runShared(groups.size(), [&groups](std::size_t band) { groups[band](); });
}

QImage EnergyCloud::cloudImage(const std::vector<std::uint8_t> &map, int width, int height, int threshold,
                               int palette, std::uint8_t pellucidity)
{
    return cloudImage(map, width, height, threshold, palette, pellucidity, fullSize(width, height));
}

QSize EnergyCloud::fullSize(int width, int height)
{
    return QSize(width * kFirstScale * kSecondScale, height * kFirstScale * kSecondScale);
}

QImage EnergyCloud::cloudImage(const std::vector<std::uint8_t> &map, int width, int height, int threshold,
                               int palette, std::uint8_t pellucidity, const QSize &size)
{
    if (width <= 0 || height <= 0 || size.isEmpty() || map.size() < std::size_t(width) * std::size_t(height))
        return QImage();
    // Wraps the bytes of map without copying them. The line length is passed because QImage
    // otherwise expects lines padded to 4 bytes and would read a width of 42 as 44.
    const QImage grey(map.data(), width, height, width, QImage::Format_Grayscale8);
    QImage stretched;
    if (!stretchGrayLevels(stretched, grey, threshold))
        return QImage();
    // The enlarged grey image becomes the cloud: the bands replace each grey pixel by its colour,
    // so the cloud needs no second full-size buffer and its pixels are read and written once.
    QImage target = stretched.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Smooth scaling may return a premultiplied 32-bit format. The pixels are still opaque here,
    // so their bits are the same in both formats and relabelling replaces a conversion.
    if (target.isNull() || target.depth() != 32 || !target.reinterpretAsFormat(QImage::Format_ARGB32))
        return QImage();

    std::vector<FillColorRow> rows(std::size_t(target.height()));
    for (int y = 0; y < target.height(); ++y) {
        FillColorRow &row = rows[std::size_t(y)];
        // The pointers are taken on this thread before the bands start, since scanLine may detach
        // the image.
        row.pixels = reinterpret_cast<QRgb *>(target.scanLine(y));
        row.count = target.width();
        row.palette = palette;
        row.pellucidity = pellucidity;
    }
    fillColorParallel(std::move(rows));
    return target;
}

} // namespace Orlune
