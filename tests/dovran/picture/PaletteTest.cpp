/*
 * Checks colour ramps of 256 packed entries and the images that display them. The ramp tests
 * unpack entries into 5-bit channels and hold them against a reference table, sample rows or other
 * ramps; the image tests widen those channels to 8 bits and hold them against pixels. Both groups
 * share one list of the palettes that have a ramp of their own, which decides the expected
 * fallback and the expected image size.
 */
#include "ReferenceTables.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/PaletteId.h"
#include "support/QtPrinters.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using Orlune::AudioPubicFunc;

namespace {

struct Channels { int red, green, blue; };

// Red is in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; bit 15 is masked away. 0xC000 gives
// red 16, green 0, blue 0.
Channels channelsOf(int entry) { return {(entry >> 10) & 31, (entry >> 5) & 31, entry & 31}; }

// Repeats the top three bits at the low end so that the full 8-bit range is reached: 0 stays 0, 16
// becomes 132 and 31 becomes 255, where a plain shift would stop at 248.
int widen(int c) { return (c << 3) | (c >> 2); }

// A palette added here needs 256 more reference rows and an image of 20 by 600, or the tests below
// fail.
const std::vector<int> kOwnRamps = {0, 2, 3, 4, 7, 13, 14, 15};

} // namespace

// Every entry lies within half a step of the line the oracle computes from the rules and break
// points (nearest rounding), and carries bit 15.
TEST(PaletteRamp, EntriesFollowTheLinesOfTheirRules)
{
    const auto rows = picturetest::referenceRows("palette_lines.txt");
    // Eight palettes of 256 levels make 2048 rows. Without this check an empty or shortened table
    // would pass, since the loop would simply compare less.
    ASSERT_EQ(rows.size(), kOwnRamps.size() * 256);
    for (const auto &row : rows) {
        const int palette = std::stoi(row[0]);
        const int level = std::stoi(row[1]);
        const int entry = AudioPubicFunc::paletteRamp(unsigned(palette)).at(std::size_t(level));
        const Channels c = channelsOf(entry);
        // The mask keeps all bits from 15 upwards, so this also demands that nothing is set above
        // bit 15: 0x18000 would fail.
        EXPECT_EQ(entry & ~0x7FFF, 0x8000) << "palette " << palette << " level " << level;
        // The reference is a real number. For 12.5 both 12 and 13 are accepted, for 12.4 only 12.
        EXPECT_LE(std::fabs(c.red - std::stod(row[2])), 0.5) << "red, palette " << palette << " level " << level;
        EXPECT_LE(std::fabs(c.green - std::stod(row[3])), 0.5) << "green, palette " << palette << " level " << level;
        EXPECT_LE(std::fabs(c.blue - std::stod(row[4])), 0.5) << "blue, palette " << palette << " level " << level;
    }
}

// The sample rows every 32 entries that the camera's ramps show: within one step each.
TEST(PaletteRamp, SampleRowsMatchWithinOneStep)
{
    // The last step is 31, not 32, because level 256 would lie outside the ramp.
    const int levels[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
    struct Row { int palette; Channels at[9]; };
    const Row table[] = {
        {2, {{0, 0, 0}, {0, 0, 16}, {0, 0, 31}, {0, 16, 15}, {0, 31, 0}, {16, 15, 0}, {31, 0, 0}, {31, 31, 16}, {31, 31, 31}}},
        {7, {{0, 0, 0}, {11, 0, 0}, {23, 0, 0}, {31, 4, 0}, {31, 16, 0}, {31, 28, 0}, {31, 31, 8}, {31, 31, 20}, {31, 31, 31}}},
        {13, {{0, 0, 0}, {4, 0, 14}, {14, 0, 16}, {23, 1, 17}, {28, 7, 6}, {29, 13, 1}, {30, 21, 1}, {31, 28, 4}, {31, 31, 31}}},
        {14, {{0, 0, 0}, {31, 0, 31}, {1, 0, 23}, {0, 27, 30}, {0, 17, 6}, {21, 25, 0}, {27, 14, 0}, {27, 11, 11}, {31, 31, 31}}},
        {15, {{0, 0, 17}, {0, 0, 31}, {0, 16, 31}, {0, 31, 31}, {16, 31, 15}, {31, 31, 0}, {31, 16, 0}, {31, 0, 0}, {16, 0, 0}}},
    };
    for (const Row &row : table) {
        const std::vector<int> ramp = AudioPubicFunc::paletteRamp(unsigned(row.palette));
        for (int k = 0; k < 9; ++k) {
            const Channels c = channelsOf(ramp[std::size_t(levels[k])]);
            EXPECT_LE(std::abs(c.red - row.at[k].red), 1) << row.palette << " @" << levels[k];
            EXPECT_LE(std::abs(c.green - row.at[k].green), 1) << row.palette << " @" << levels[k];
            EXPECT_LE(std::abs(c.blue - row.at[k].blue), 1) << row.palette << " @" << levels[k];
        }
    }
}

TEST(PaletteRamp, WhiteHotAndBlackHotAreMirrorImages)
{
    const std::vector<int> white = AudioPubicFunc::paletteRamp(Orlune::PaletteBairen);
    const std::vector<int> black = AudioPubicFunc::paletteRamp(Orlune::PaletteHeiren);
    // The loop and its fixed indices reach up to entry 255, so a shorter ramp must stop the test
    // here.
    ASSERT_EQ(white.size(), 256u);
    // 256 entries share 32 grey steps, so eight neighbours have the same value. 0x8421 is bit 15
    // plus 1 in each channel, the first step above black.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(white[std::size_t(i)], 0x8000);
        EXPECT_EQ(white[std::size_t(8 + i)], 0x8421);
        EXPECT_EQ(white[std::size_t(248 + i)], 0xFFFF);
    }
    EXPECT_EQ(black, std::vector<int>(white.rbegin(), white.rend()));
}

// Palettes without a ramp of their own, and unknown identifiers, are coloured blue to red.
TEST(PaletteRamp, PalettesWithoutRampOfTheirOwnUseBlueRed)
{
    const std::vector<int> blueRed = AudioPubicFunc::paletteRamp(Orlune::PaletteBluered);
    // 0x8011 is blue 17 and 0xC000 is red 16, the same ends as in the sample row of palette 15.
    EXPECT_EQ(blueRed.front(), 0x8011);
    EXPECT_EQ(blueRed.back(), 0xC000);
    // Together with the list of own ramps, these identifiers cover 0 to 15 without a gap; 16, 99
    // and 0xFFFFFFFF (-1 as unsigned) lie beyond it.
    for (unsigned palette : {1u, 5u, 6u, 8u, 9u, 10u, 11u, 12u, 16u, 99u, 0xFFFFFFFFu})
        EXPECT_EQ(AudioPubicFunc::paletteRamp(palette), blueRed) << palette;
    for (int palette : kOwnRamps) {
        if (palette != Orlune::PaletteBluered) {
            // Keeps the list honest: a listed palette that fell back to blue-red would be found
            // here.
            EXPECT_NE(AudioPubicFunc::paletteRamp(unsigned(palette)), blueRed) << palette;
        }
    }
}

TEST(PaletteRamp, ConcurrentFirstCallsSeeTheSameRamps)
{
    // Sized before the threads start, so each thread assigns its own element and the vector never
    // reallocates under them. The elements are read only after every join.
    std::vector<std::vector<int>> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = AudioPubicFunc::paletteRamp(Orlune::PaletteYu); });
    for (auto &t : threads)
        t.join();
    for (const auto &ramp : seen)
        EXPECT_EQ(ramp, AudioPubicFunc::paletteRamp(Orlune::PaletteYu));
}

TEST(ColorCode, ImagesHaveTheirSizesAndNames)
{
    // The index is the palette number, so the order of the names is part of what is tested.
    const char *names[Orlune::kPaletteCount] = {"bairen", "binhuo", "caihong", "heiren", "hongren", "lvren",
                                                "ronghe1", "ronghe2", "secai1", "secai2", "shenhese", "shenlan",
                                                "tiehong1", "tiehong2", "yu", "bluered"};
    for (int palette = 0; palette < Orlune::kPaletteCount; ++palette) {
        EXPECT_EQ(AudioPubicFunc::colorCodeImagePath(palette),
                  QString(":/Editor/ColorMode/Images/ColorCode/%1.png").arg(names[palette]));
        const bool ownRamp = std::find(kOwnRamps.begin(), kOwnRamps.end(), palette) != kOwnRamps.end();
        const QSize expected = ownRamp ? QSize(20, 600) : QSize(24, 418);
        EXPECT_EQ(AudioPubicFunc::colorCodeImage(palette).size(), expected) << names[palette];
        EXPECT_EQ(AudioPubicFunc::colorCodePixmap(palette).size(), expected) << names[palette];
    }
    const QImage bairen = AudioPubicFunc::colorCodeImage(Orlune::PaletteBairen);
    // Image lookups outside the range fall back to the first palette, whereas an unknown number
    // passed to paletteRamp gets blue-red.
    EXPECT_EQ(AudioPubicFunc::colorCodeImage(16), bairen);
    EXPECT_EQ(AudioPubicFunc::colorCodeImage(-1), bairen);
    EXPECT_EQ(AudioPubicFunc::colorCodePixmap(-1).toImage(), AudioPubicFunc::colorCodePixmap(0).toImage());
}

// A colour-code image shows its ramp with level 255 at the top and level 0 at the bottom.
TEST(ColorCode, RampImagesShowTheirRampTopDown)
{
    for (int palette : kOwnRamps) {
        const std::vector<int> ramp = AudioPubicFunc::paletteRamp(unsigned(palette));
        const QImage image = AudioPubicFunc::colorCodeImage(palette);
        ASSERT_FALSE(image.isNull()) << palette;
        for (int level : {0, 64, 128, 200, 255}) {
            // Scales the level to a row and turns it over. With 600 rows, level 255 is row 0,
            // level 128 is row 298 and level 0 is row 599.
            const int y = int(std::lround((255 - level) * (image.height() - 1) / 255.0));
            const QRgb shown = image.pixel(image.width() / 2, y);
            const Channels c = channelsOf(ramp[std::size_t(level)]);
            // One 5-bit step (8) of the ramp plus the image's own rounding.
            EXPECT_NEAR(qRed(shown), widen(c.red), 10) << palette << " level " << level;
            EXPECT_NEAR(qGreen(shown), widen(c.green), 10) << palette << " level " << level;
            EXPECT_NEAR(qBlue(shown), widen(c.blue), 10) << palette << " level " << level;
        }
    }
}
