/*
 * Checks the way from a small map of energy levels to the coloured, half-transparent cloud: a
 * threshold chosen from the algorithm version, stretched grey levels, enlargement, and a palette
 * colour with alpha for each pixel. Single steps are compared with tables of reference values. The
 * whole cloud is compared with the same steps done pixel by pixel, and with a smooth scaling of
 * the full-size result. The split of rows into bands is tested by itself, and the cloud also with
 * the worker pool absent, running and stopped.
 */
#include "ReferenceTables.h"

#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/EnergyCloud.h"
#include "dovran/picture/FillColorTaskGroup.h"
#include "dovran/picture/PaletteId.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

using Orlune::EnergyCloud;
using Orlune::FillColorRow;
using Orlune::FillColorTaskGroup;

namespace {

constexpr int kMapWidth = 40;
constexpr int kMapHeight = 32;

// A task group whose ramp is fetched, so that colorPixel can be called on its own.
FillColorTaskGroup groupWithRamp(int palette)
{
    FillColorRow row;
    row.palette = palette;
    FillColorTaskGroup group({row});
    // Running the group is what fetches the ramp, so this has to come before any call of
    // colorPixel.
    group();
    return group;
}

// A map of levels drawn evenly from 0..255 with the seed.
std::vector<std::uint8_t> randomMap(unsigned seed)
{
    std::mt19937 random(seed);
    // The distribution works on int because the standard does not allow it for byte types. Its
    // results are left to the library, so the same seed may give another map with another standard
    // library.
    std::uniform_int_distribution<int> level(0, 255);
    std::vector<std::uint8_t> map(kMapWidth * kMapHeight);
    for (auto &v : map)
        v = std::uint8_t(level(random));
    return map;
}

// Returns the top left pixel and reports through uniform whether all others equal it. The image
// must not be empty and must have 32 bits a pixel, because its lines are read as QRgb words.
QRgb uniformWord(const QImage &image, bool &uniform)
{
    const QRgb first = image.pixel(0, 0);
    uniform = true;
    for (int y = 0; y < image.height() && uniform; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first) {
                // The break leaves only the inner loop; the outer one stops because it tests
                // uniform as well.
                uniform = false;
                break;
            }
    }
    return first;
}

} // namespace

// A version without "build" counts as 0 and so is less than build 1. With two builds the last one
// decides: 7 is not less than 6.
TEST(AlgorithmVersion, OnlyTheBuildNumbersAreCompared)
{
    struct Row { const char *a; const char *b; bool less; };
    const Row rows[] = {
        {"V2.1.10build230811", "V2.1.11build230810", false},
        {"V2.1.11build230810", "V2.1.10build230811", true},
        {"Vx", "Vy", false},
        {"V2.1.11", "V2.1.11build1", true},
        {"V1build5build7", "V1build6", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Orlune::AudioPubicFunc::compareAlgorithmVersion(row.a, row.b), row.less) << row.a << " < " << row.b;
}

// Builds above 230811 get 20, all others 50; 230811 itself still belongs to the 50 side. The
// version in front plays no part, so 2.1.0 with build 300000 gets 20. "Vbuild230900build1" counts
// as build 1, and the capitals in "BUILD" make no separator, so both get 50.
TEST(EnergyCloud, ThresholdFollowsTheAlgorithmBuild)
{
    struct Row { const char *version; int threshold; };
    const Row rows[] = {
        {"V2.1.11build230812", 20}, {"V2.1.0build300000", 20}, {"V2.1.11build230811", 50},
        {"V2.1.11build230810", 50}, {"V2.1.11", 50},           {"", 50},
        {"Vbuild230900build1", 50}, {"V2.1.11BUILD230900", 50},
    };
    for (const Row &row : rows)
        EXPECT_EQ(EnergyCloud::threshold(row.version), row.threshold) << row.version;
}

// Every grey level, stretched, against the oracle's single-precision values.
TEST(EnergyCloud, StretchMapsEveryLevelLikeTheOracle)
{
    const auto rows = picturetest::referenceRows("stretch_levels.txt");
    // The exact count keeps a shortened table from passing as a success.
    ASSERT_EQ(rows.size(), 512u);
    for (const auto &row : rows) {
        const int t = std::stoi(row[0]);
        const int d = std::stoi(row[1]);
        const int expected = std::stoi(row[2]);
        // A single grey over the whole image leaves interpolation nothing to mix, so the result
        // shows the level mapping alone. The output is four times as large in each direction,
        // hence 8 x 8 from 2 x 2.
        QImage grey(2, 2, QImage::Format_Grayscale8);
        grey.fill(d);
        QImage out;
        ASSERT_TRUE(EnergyCloud::stretchGrayLevels(out, grey, t));
        ASSERT_EQ(out.size(), QSize(8, 8));
        ASSERT_EQ(out.format(), QImage::Format_ARGB32);
        bool uniform = false;
        EXPECT_EQ(uniformWord(out, uniform), qRgba(expected, expected, expected, 255)) << "t " << t << " d " << d;
        EXPECT_TRUE(uniform) << "t " << t << " d " << d;
    }
    QImage out;
    EXPECT_FALSE(EnergyCloud::stretchGrayLevels(out, QImage(), 20));
}

TEST(FillColorTaskGroup, AlphaFollowsLevelAndPellucidity)
{
    const auto rows = picturetest::referenceRows("cloud_alpha.txt");
    ASSERT_FALSE(rows.empty());
    // One palette is enough here, since only alpha is compared with the table.
    const FillColorTaskGroup group = groupWithRamp(Orlune::PaletteBluered);
    for (const auto &row : rows) {
        const int level = std::stoi(row[0]);
        const int pellucidity = std::stoi(row[1]);
        // An arbitrary start value, so that the comparison below shows the pixel was overwritten
        // with the returned word.
        QRgb pixel = 0x12345678;
        const QRgb word = group.colorPixel(&pixel, std::uint8_t(level), std::uint8_t(pellucidity));
        EXPECT_EQ(word, pixel);
        EXPECT_EQ(int(qAlpha(word)), std::stoi(row[2])) << "level " << level << " pellucidity " << pellucidity;
    }
}

TEST(FillColorTaskGroup, ColourIsTheWidenedRampEntry)
{
    struct Row { int palette; int level; int pellucidity; QRgb word; };
    // Level 0 gives the whole word 0, colour included, while pellucidity 0 at level 200 keeps the
    // colour and takes away only alpha. The highest level at pellucidity 100 reaches alpha 254,
    // not 255.
    const Row rows[] = {
        {Orlune::PaletteBairen, 255, 100, qRgba(255, 255, 255, 254)},
        {Orlune::PaletteBairen, 15, 100, qRgba(8, 8, 8, 127)},
        {Orlune::PaletteBairen, 0, 100, 0},
        {Orlune::PaletteBluered, 255, 70, qRgba(132, 0, 0, 178)},
        {Orlune::PaletteBluered, 1, 70, qRgba(0, 0, 140, 5)},
        {Orlune::PaletteHongren, 200, 0, qRgba(206, 0, 0, 0)},
    };
    for (const Row &row : rows) {
        const FillColorTaskGroup group = groupWithRamp(row.palette);
        QRgb pixel = 1;
        EXPECT_EQ(group.colorPixel(&pixel, std::uint8_t(row.level), std::uint8_t(row.pellucidity)), row.word)
            << "palette " << row.palette << " level " << row.level;
    }
}

// A uniform map gives a uniform cloud of the colour the oracle works out from the rules.
TEST(EnergyCloud, UniformMapGivesUniformCloudOfTheExpectedColour)
{
    const auto rows = picturetest::referenceRows("uniform_cloud.txt");
    ASSERT_FALSE(rows.empty());
    for (const auto &row : rows) {
        const int palette = std::stoi(row[0]);
        const int t = std::stoi(row[1]);
        const int pellucidity = std::stoi(row[2]);
        const int level = std::stoi(row[3]);
        // The table holds the colour as a hexadecimal word with alpha in the top byte, the layout
        // of QRgb.
        const QRgb expected = QRgb(std::stoul(row[4], nullptr, 16));
        const std::vector<std::uint8_t> map(kMapWidth * kMapHeight, std::uint8_t(level));
        const QImage cloud = EnergyCloud::cloudImage(map, kMapWidth, kMapHeight, t, palette, std::uint8_t(pellucidity));
        // 32 pixels for each map cell in both directions: 40 x 32 = 1280 and 32 x 32 = 1024.
        ASSERT_EQ(cloud.size(), QSize(1280, 1024));
        ASSERT_EQ(cloud.format(), QImage::Format_ARGB32);
        bool uniform = false;
        EXPECT_EQ(uniformWord(cloud, uniform), expected)
            << "palette " << palette << " t " << t << " pellucidity " << pellucidity << " level " << level;
        EXPECT_TRUE(uniform) << "palette " << palette << " level " << level;
    }
}

// The banded, table-driven colouring against the plain per-pixel path: stretch, enlarge, then
// colorPixel for every pixel on one thread.
TEST(EnergyCloud, BandedCloudMatchesPerPixelColouring)
{
    const unsigned seed = 20240611;
    const std::vector<std::uint8_t> map = randomMap(seed);
    // The bands are shared with the worker pool when there is one; a stopped pool drops the jobs
    // and no pool has none: the calling thread then colours every band itself.
    std::optional<cplusplusx::BackgroundWorkGroup> pool;
    // cloudImage is given no pool, so it has to find the one alive at the time by itself. That is
    // why each call first ends the earlier pool and then sets up the state asked for.
    const auto cloudWith = [&](const char *state, int palette) {
        pool.reset();
        if (std::string(state) != "no pool")
            pool.emplace(3);
        if (std::string(state) == "stopped pool")
            pool->stop();
        return EnergyCloud::cloudImage(map, kMapWidth, kMapHeight, 20, palette, 70);
    };
    for (const char *state : {"no pool", "running pool", "stopped pool"})
    for (int palette : {int(Orlune::PaletteCaihong), int(Orlune::PaletteLvren)}) {
        SCOPED_TRACE(state);
        const QImage cloud = cloudWith(state, palette);
        // This image only refers to the map's bytes, so the map has to outlive it. The 40 bytes a
        // line are passed because the rows are packed without padding.
        const QImage grey(map.data(), kMapWidth, kMapHeight, kMapWidth, QImage::Format_Grayscale8);
        QImage stretched;
        ASSERT_TRUE(EnergyCloud::stretchGrayLevels(stretched, grey, 20));
        // The same order as in the cloud: the stretch has already made 160 x 128 of the map, and
        // this enlarges it eight times. Colouring has to come last, since blending colours is not
        // the same as blending levels.
        const QImage enlarged = stretched.scaled(1280, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const FillColorTaskGroup plain = groupWithRamp(palette);
        int mismatches = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1280; ++x) {
                QRgb expected = 0;
                plain.colorPixel(&expected, std::uint8_t(EnergyCloud::grayLevel(enlarged.pixel(x, y))), 70);
                // Counted instead of expected one by one, so that a failure prints one line and
                // not up to 1310720.
                mismatches += cloud.pixel(x, y) != expected;
            }
        EXPECT_EQ(mismatches, 0) << "seed " << seed << " palette " << palette;
    }
}

// Level 0 has to stay 0 through the stretch and the colouring, so that the picture beneath shows
// unchanged where there is no energy.
TEST(EnergyCloud, ZeroMapGivesTransparentCloud)
{
    const std::vector<std::uint8_t> map(kMapWidth * kMapHeight, 0);
    const QImage cloud = EnergyCloud::cloudImage(map, kMapWidth, kMapHeight, 50, Orlune::PaletteBairen, 100);
    bool uniform = false;
    EXPECT_EQ(uniformWord(cloud, uniform), 0u);
    EXPECT_TRUE(uniform);
}

TEST(EnergyCloud, MapsThatDoNotHoldTheirSizeGiveNoCloud)
{
    // One level short of the 1280 that 40 x 32 needs.
    const std::vector<std::uint8_t> shortMap(kMapWidth * kMapHeight - 1, 100);
    EXPECT_TRUE(EnergyCloud::cloudImage(shortMap, kMapWidth, kMapHeight, 20, 0, 100).isNull());
    // An empty map does hold its 0 x 0 levels, yet there is no cloud to make of it. The negative
    // sizes in the next call multiply to a positive 1280.
    EXPECT_TRUE(EnergyCloud::cloudImage({}, 0, 0, 20, 0, 100).isNull());
    EXPECT_TRUE(EnergyCloud::cloudImage(shortMap, -40, -32, 20, 0, 100).isNull());
}

TEST(EnergyCloud, BandsCoverEveryRowOnceEvenWithoutReportedThreads)
{
    struct Row { std::size_t rows; unsigned threads; std::size_t bands; };
    // There is one band for each reported thread, and 0 threads count as one. With fewer rows than
    // threads the count stays, so 3 rows over 8 threads leave five bands empty, where first equals
    // end.
    for (const Row row : {Row{1024, 12, 12}, Row{1024, 0, 1}, Row{1024, 1, 1}, Row{3, 8, 8}, Row{0, 4, 4}}) {
        const auto bands = EnergyCloud::bandRanges(row.rows, row.threads);
        ASSERT_EQ(bands.size(), row.bands) << row.threads;
        std::size_t next = 0;
        for (const auto &[first, end] : bands) {
            // Each band has to begin where the one before ended. Together with the check of the
            // last end this rules out gaps and overlaps.
            EXPECT_EQ(first, next);
            EXPECT_LE(first, end);
            next = end;
        }
        EXPECT_EQ(next, row.rows);
    }
    // Band a starts at trunc(a x 1024 / 12).
    const std::vector<std::pair<std::size_t, std::size_t>> twelve = {
        {0, 85},    {85, 170},  {170, 256}, {256, 341}, {341, 426},  {426, 512},
        {512, 597}, {597, 682}, {682, 768}, {768, 853}, {853, 938}, {938, 1024}};
    EXPECT_EQ(EnergyCloud::bandRanges(1024, 12), twelve);
}

namespace {

// The cloud as a person sees it: drawn over an opaque grey picture.
QImage overGrey(const QImage &cloud)
{
    // Colour under a low alpha hardly shows, so comparing raw words would count differences nobody
    // can see. After blending, each difference weighs as much as it is visible.
    QImage shown(cloud.size(), QImage::Format_RGB32);
    shown.fill(QColor(96, 96, 96));
    QPainter painter(&shown);
    painter.drawImage(0, 0, cloud);
    return shown;
}

} // namespace

// A cloud made directly at the size it is shown at looks like the full-size cloud scaled down
// smoothly (Qt's own scale is the reference), over a smooth leak-like source, a random map and
// both kinds of shown size (the whole picture, a region of it).
TEST(EnergyCloud, CloudMadeAtItsShownSizeMatchesTheScaledFullCloud)
{
    const unsigned seed = 20261218;
    const std::vector<std::uint8_t> noise = randomMap(seed);
    // A point source at column 13, row 21 spreads as a Gaussian of 4 cells.
    std::vector<std::uint8_t> sourceMap(kMapWidth * kMapHeight);
    // The divisor 32 is 2 x 4 x 4. Four cells from the source the level is 255 x exp(-0.5) =
    // 154.7, cut to 154 by the conversion.
    for (int y = 0; y < kMapHeight; ++y)
        for (int x = 0; x < kMapWidth; ++x)
            sourceMap[std::size_t(y * kMapWidth + x)] =
                std::uint8_t(255 * std::exp(-((x - 13) * (x - 13) + (y - 21) * (y - 21)) / 32.0));
    struct Case
    {
        const char *name;
        // A reference, so the maps have to be complete before the table is built and live as long
        // as it does.
        const std::vector<std::uint8_t> &map;
        QSize size;
        int maxDifference;
        double largeShare; // of pixels differing by more than 8 in a channel
    };
    // Colouring after the scale instead of before it moves a smooth cloud by a few levels only;
    // a map of random levels, whose neighbours cross the whole ramp, by more at a few pixels.
    const Case cases[] = {{"source, whole picture", sourceMap, QSize(664, 480), 10, 0},
                          {"source, region", sourceMap, QSize(301, 187), 10, 0},
                          {"random map, whole picture", noise, QSize(664, 480), 24, 0.01}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int palette = Orlune::PaletteCaihong;
        const QImage atSize = EnergyCloud::cloudImage(c.map, kMapWidth, kMapHeight, 20, palette, 70, c.size);
        ASSERT_EQ(atSize.size(), c.size);
        // Without a size the cloud is made at 1280 x 1024, and only the coloured result is scaled.
        // The call above gets the size and so scales before colouring; that difference in order is
        // what the limits allow for.
        const QImage reference = EnergyCloud::cloudImage(c.map, kMapWidth, kMapHeight, 20, palette, 70)
                                     .scaled(c.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage shown = overGrey(atSize);
        const QImage expected = overGrey(reference);
        int largest = 0;
        int large = 0;
        for (int y = 0; y < c.size.height(); ++y)
            for (int x = 0; x < c.size.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                // The channel that differs most stands for the pixel, so an error in one colour is
                // not averaged away by the other two.
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                largest = std::max(largest, d);
                large += d > 8;
            }
        const double share = double(large) / (c.size.width() * c.size.height());
        EXPECT_LE(largest, c.maxDifference) << "seed " << seed;
        // For the smooth source the share is 0, so not one pixel may differ by more than 8. The
        // random map may have such differences at 1 percent of its 318720 pixels, which is 3187.
        EXPECT_LE(share, c.largeShare) << "seed " << seed;
    }
}
