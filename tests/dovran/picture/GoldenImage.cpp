#include "GoldenImage.h"

#include "support/TestWorld.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

QString goldenPath(const QString &name)
{
    return QDir(QString::fromStdString(keldratest::sourceDir()))
        .filePath(QStringLiteral("tests/dovran/picture/golden/") + name + QStringLiteral(".png"));
}

} // namespace

void expectMatchesGolden(const QImage &image, const QString &name, int channelTolerance, double pixelShare)
{
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (qEnvironmentVariableIntValue("KELDRA_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(actual.save(goldenPath(name), "PNG")) << goldenPath(name).toStdString();
        return;
    }
    const QImage golden = QImage(goldenPath(name), "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(golden.isNull()) << "no golden image " << goldenPath(name).toStdString();
    const QString keep = QDir(QString::fromStdString(keldratest::binaryDir())).filePath(name + ".actual.png");
    ASSERT_EQ(actual.size(), golden.size()) << "kept as " << (actual.save(keep), keep.toStdString());

    long long beyond = 0;
    int worst = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const QRgb *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const QRgb *g = reinterpret_cast<const QRgb *>(golden.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int difference =
                std::max({std::abs(qRed(a[x]) - qRed(g[x])), std::abs(qGreen(a[x]) - qGreen(g[x])),
                          std::abs(qBlue(a[x]) - qBlue(g[x])), std::abs(qAlpha(a[x]) - qAlpha(g[x]))});
            worst = std::max(worst, difference);
            if (difference > channelTolerance)
                ++beyond;
        }
    }
    const double share = double(beyond) / (double(actual.width()) * actual.height());
    EXPECT_LE(share, pixelShare) << beyond << " pixels differ by more than " << channelTolerance << " (worst "
                                 << worst << "); kept as " << (actual.save(keep), keep.toStdString());
}
