/*
 * Builds the made-up picture snapshots that the composition tests draw. basePicture fills in what
 * both kinds have in common, and gasLeak and partialDischarge add or replace the fields of their
 * mode. The images, the energy map and the discharge points are worked out by formula without any
 * randomness, so repeated calls give equal content. The map's peak and the maximum's fractions
 * come from the same two constants and so point at the same cell.
 */
#include "CompositionFixture.h"

#include <QPainter>

#include <cmath>

namespace compositionfixture {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 32;
constexpr int kPeakColumn = 28;
constexpr int kPeakRow = 10;

// The colours stay within a byte: red runs from 60 to 179, green from 90 to 129 and blue from 70
// to 169. The flat grey block breaks the bands with sharp edges.
QImage visibleImage()
{
    QImage image(664, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(60 + (x * 120) / 664, 90 + ((x + y) % 160) / 4, 70 + (y * 100) / 480));
    QPainter painter(&image);
    painter.fillRect(QRect(380, 120, 140, 220), QColor(120, 120, 130));
    return image;
}

QImage acousticImage()
{
    QImage image(664, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(10, 20, 60 + (y * 120) / 480));
    return image;
}

// Row by row, 255 at the peak and falling off as a Gaussian of 3 cells, since 18 is 2 x 3 x 3.
// Three cells from the peak the level is 255 x exp(-9 / 18), rounded to 155.
std::shared_ptr<const std::vector<std::uint8_t>> peakMap()
{
    auto map = std::make_shared<std::vector<std::uint8_t>>(kColumns * kRows);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const double d2 = std::pow(column - kPeakColumn, 2) + std::pow(row - kPeakRow, 2);
            (*map)[std::size_t(row * kColumns + column)] = std::uint8_t(std::lround(255 * std::exp(-d2 / 18.0)));
        }
    return map;
}

Orlune::PictureSnapshot basePicture()
{
    Orlune::PictureSnapshot picture;
    picture.id = QStringLiteral("{0123456789abcdef0123456789abcdef}");
    picture.filePalette = 15;
    picture.fileOpacity = 70;
    picture.visibleImage = visibleImage();
    picture.acousticImage = acousticImage();
    picture.resultValid = true;
    picture.maxLevel = 42.34f;
    picture.lowerLevel = 27.5f;
    picture.distance = 3.0f;
    picture.hasImagingResult = true;
    picture.hasSpectrum = true;
    picture.energyMap = peakMap();
    // The fractions count cells from 1: column 28 gives 29 / 40 = 0.725 and row 10 gives 11 / 32 =
    // 0.34375. The divisors repeat kColumns and kRows as numbers, so they have to change together
    // with them.
    picture.maxColumnFraction = (kPeakColumn + 1) / 40.0;
    picture.maxRowFraction = (kPeakRow + 1) * 0.03125;
    picture.algorithmVersion = QStringLiteral("V2.1.11build230901");
    return picture;
}

} // namespace

Orlune::PictureSnapshot gasLeak()
{
    Orlune::PictureSnapshot picture = basePicture();
    picture.detectMode = 1;
    picture.pressure = 600;
    picture.hasLeakModelPcm = true;
    return picture;
}

Orlune::PictureSnapshot partialDischarge()
{
    Orlune::PictureSnapshot picture = basePicture();
    picture.detectMode = 0;
    picture.filePalette = 13;
    picture.dischargeType = 1;
    auto prpd = std::make_shared<Orlune::PRPDInfo>();
    prpd->frameCount = 40;
    prpd->pointsPerFrame = 12;
    prpd->powerFrequency = 60;
    prpd->frames = std::make_shared<std::vector<Orlune::PRPDData>>();
    for (int frame = 0; frame < 40; ++frame) {
        Orlune::PRPDData data;
        // The index of the last of the 12 points, so it has to follow pointsPerFrame.
        data.lastIndex = 11;
        data.points = std::make_shared<std::vector<std::pair<float, float>>>();
        for (int k = 0; k < 12; ++k) {
            // Spreads the points over the whole turn in a fixed pattern; frame 1 with k 2 gives 37
            // + 58 = 95 degrees. The value below follows a sine of the phase, lifted by 0 to 6
            // depending on the frame.
            const float phase = float((frame * 37 + k * 29) % 360);
            data.points->emplace_back(phase, float(40 + 30 * std::sin(phase * M_PI / 180.0) + frame % 7));
        }
        prpd->frames->push_back(data);
    }
    picture.prpd = prpd;
    return picture;
}

// The same 40 x 32 cells as peakMap, so it can take the place of a snapshot's energyMap.
std::shared_ptr<const std::vector<std::uint8_t>> uniformMap(std::uint8_t level)
{
    return std::make_shared<const std::vector<std::uint8_t>>(kColumns * kRows, level);
}

} // namespace compositionfixture
