/*
 * Judges a rendered image against a stored PNG in a single pass over the pixels. Both images are
 * first converted to ARGB32, so that their rows can be read as QRgb arrays. The pass sorts each
 * differing pixel into the exact or the tolerant class, and the limits are applied to the two
 * counts only afterwards. A fatal assertion leaves just this function, so the calling test goes
 * on.
 */
#include "GoldenImage.h"

#include "support/TestWorld.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kChannelTolerance = 2;
// An image of 640 by 480 may have 30 such pixels (the limit is 30.72); one below 10000 pixels may
// have none.
constexpr double kPixelShare = 1e-4;

QString goldenPath(const QString &name)
{
    return QDir(QString::fromStdString(keldratest::sourceDir()))
        .filePath(QStringLiteral("tests/dovran/picture/golden/") + name + QStringLiteral(".png"));
}

int channelDifference(QRgb a, QRgb g)
{
    return std::max({std::abs(qRed(a) - qRed(g)), std::abs(qGreen(a) - qGreen(g)), std::abs(qBlue(a) - qBlue(g)),
                     std::abs(qAlpha(a) - qAlpha(g))});
}

std::string where(const QPoint &p) { return "(" + std::to_string(p.x()) + ", " + std::to_string(p.y()) + ")"; }

} // namespace

void expectMatchesGolden(const QImage &image, const QString &name, const QVector<QRect> &exactRegions)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    // An unset or non-numeric variable reads as 0. Writing returns before any comparison.
    if (qEnvironmentVariableIntValue("KELDRA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(actual.save(goldenPath(name), "PNG")) << goldenPath(name).toStdString();
        return;
    }
    const QImage golden = QImage(goldenPath(name), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(golden.isNull()) << "no golden image " << goldenPath(name).toStdString();
    const QString keep = QDir(QString::fromStdString(keldratest::binaryDir())).filePath(name + ".actual.png");
    // The loop below indexes golden rows with the size of the actual image, so the sizes must
    // agree first. The streamed part is evaluated only on failure, so a passing run saves nothing
    // here.
    ASSERT_EQ(actual.size(), golden.size()) << "kept as " << (actual.save(keep), keep.toStdString());

    long long exactDiffering = 0;
    long long beyond = 0;
    int worst = 0;
    QPoint firstExact(-1, -1), firstBeyond(-1, -1);
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(golden.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int difference = channelDifference(a[x], g[x]);
            if (difference == 0)
                continue;
            worst = std::max(worst, difference);
            const bool exact = std::any_of(exactRegions.begin(), exactRegions.end(),
                                           [x, y](const QRect &r) { return r.contains(x, y); });
            // The post-increment counts every such pixel but lets only the first one set the
            // position.
            if (exact && exactDiffering++ == 0)
                firstExact = QPoint(x, y);
            if (!exact && difference > kChannelTolerance && beyond++ == 0)
                firstBeyond = QPoint(x, y);
        }
    }
    // Applies both limits ahead of the expectations, so that either message can name the kept
    // file.
    const bool kept = (exactDiffering > 0 || double(beyond) > kPixelShare * actual.width() * actual.height())
        && actual.save(keep);
    const std::string keptAs = kept ? "; kept as " + keep.toStdString() : std::string();
    EXPECT_EQ(exactDiffering, 0) << "pixels differ inside the exact regions, the first at " << where(firstExact)
                                 << keptAs;
    EXPECT_LE(double(beyond), kPixelShare * actual.width() * actual.height())
        << beyond << " pixels differ by more than " << kChannelTolerance << " (worst " << worst << ", the first at "
        << where(firstBeyond) << ")" << keptAs;
}
