// The energy map of one block with the camera's settings: its paths (first frame, the camera's
// stored result, held blocks) and the rules of its maximum and byte map, built on tables whose
// answers are known.

#include "engines/ImagingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace enginetest {
namespace {

constexpr float kScale64 = 4096.0f; // N^2 of the 64-microphone array
constexpr int kWindow = 4;

// A held block in a full window: band power = table A / window length, the block adds nothing.
CalibWords heldWords(uint32_t bands)
{
    CalibWords words;
    words.bandCount = bands;
    words.lateBandCount = bands;
    words.windowLength = kWindow;
    words.frameCounter = 10;
    words.windowPosition = 1;
    return words;
}

int nonZeroBytes(const ImagingOutput &out)
{
    return static_cast<int>(std::count_if(out.map.begin(), out.map.end(), [](uint8_t b) { return b != 0; }));
}

TEST(ImagingMapTest, FirstFrameReportsNoMapButItsSpectrum)
{
    CalibWords words;
    const CalibPtr running = makeCalibration(words);
    words.frameCounter = 0;
    const CalibPtr first = makeCalibration(words);
    const std::vector<int16_t> pcm = noiseBlock(64, 5, 4000);
    ImagingEngine engine(*running, 64);
    ImagingOutput normal, out;
    ASSERT_EQ(engine.preProcess(pcm, *running, normal), TLV_OK);
    EXPECT_EQ(normal.record.found, 1u);
    ASSERT_EQ(engine.preProcess(pcm, *first, out), TLV_OK);
    EXPECT_EQ(out.record.found, 0u);
    EXPECT_EQ(out.record.max_db, 0.0f);
    EXPECT_EQ(out.record.max_row, 0);
    EXPECT_EQ(nonZeroBytes(out), 0);
    EXPECT_EQ(out.spectrum, normal.spectrum);
    EXPECT_GT(*std::max_element(out.spectrum.begin(), out.spectrum.end()), 0.0f);
    EXPECT_EQ(out.spectrum[0], 0.0f);
    for (int j = 0; j < 64; ++j)
        EXPECT_NEAR(out.record.channel_levels[j], 10 * std::log10(4000.0 * 4001 / 3), 0.2) << "channel " << j;
    for (int j = 64; j < 256; ++j)
        EXPECT_EQ(out.record.channel_levels[j], 0.0f);
}

TEST(ImagingMapTest, CompleteWindowReturnsTheCamerasStoredResult)
{
    CalibWords words;
    words.windowPosition = words.windowLength;
    const CalibPtr calib = makeCalibration(words);
    calib->stored_found = 1;
    calib->stored_row = 7;
    calib->stored_column = 33;
    calib->stored_max_db = 61.5f;
    calib->stored_min_db = 46.5f;
    calib->stored_centre_db = 50.25f;
    for (int k = 0; k < 4096; ++k)
        calib->stored_spectrum[k] = 0.01f * k;
    calib->stored_spectrum[0] = -3.5f;
    calib->stored_spectrum[2] = 23.0f;
    for (int p = 0; p < 1280; ++p)
        calib->stored_byte_map[p] = static_cast<uint8_t>(p * 7);
    ImagingEngine engine(*calib, 136);
    ImagingOutput out;
    ASSERT_EQ(engine.preProcess(noiseBlock(136, 9, 2000), *calib, out), TLV_OK);
    EXPECT_EQ(out.record.found, 1u);
    EXPECT_EQ(out.record.max_row, 7);
    EXPECT_EQ(out.record.max_column, 33);
    EXPECT_EQ(out.record.max_db, 61.5f);
    EXPECT_EQ(out.record.min_db, 46.5f);
    EXPECT_EQ(out.record.centre_db, 50.25f);
    EXPECT_TRUE(std::equal(out.spectrum.begin(), out.spectrum.end(), calib->stored_spectrum));
    EXPECT_TRUE(std::equal(out.map.begin(), out.map.end(), calib->stored_byte_map));
}

TEST(ImagingMapTest, BandCountZeroNeverFindsAMap)
{
    for (int32_t position : {1, kWindow}) {
        CalibWords words;
        words.bandCount = 0;
        words.lateBandCount = 0;
        words.windowPosition = position;
        const CalibPtr calib = makeCalibration(words);
        calib->stored_found = 1;
        ImagingEngine engine(*calib, 64);
        ImagingOutput out;
        ASSERT_EQ(engine.preProcess(noiseBlock(64, 3, 5000), *calib, out), TLV_OK);
        EXPECT_EQ(out.record.found, 0u) << "window position " << position;
        EXPECT_EQ(nonZeroBytes(out), 0);
        ASSERT_EQ(engine.setLimits(80.0f, 0.0f), TLV_OK);
        ASSERT_EQ(engine.setRange(80.0f, 10.0f), TLV_OK);
        ASSERT_EQ(engine.process(noiseBlock(64, 3, 5000), *calib, out), TLV_OK);
        EXPECT_EQ(out.record.found, 0u) << "window position " << position;
    }
}

TEST(ImagingMapTest, HeldBlockAveragesTableAAlone)
{
    CalibWords words = heldWords(2);
    const CalibPtr calib = makeCalibration(words);
    holdBlock(*calib);
    for (int p = 0; p < 1280; ++p) {
        tableA(*calib, 0, p) = kScale64 * kWindow * static_cast<float>(1 + p % 7);
        calib->table_b[p] = 12345.0f;
    }
    tableA(*calib, 1, 123) = kScale64 * kWindow * 100.0f;
    ImagingEngine engine(*calib, 64);
    // The block's own sound does not count: silence and noise give the same map.
    ImagingOutput quiet, loud;
    ASSERT_EQ(engine.preProcess(silentBlock(64), *calib, quiet), TLV_OK);
    ASSERT_EQ(engine.preProcess(noiseBlock(64, 17, 20000), *calib, loud), TLV_OK);
    EXPECT_EQ(quiet.map, loud.map);
    EXPECT_EQ(quiet.record.max_db, loud.record.max_db);
    // Summed band power at pixel 123: (1 + 123 % 7) + 100 = 105 times N^2.
    EXPECT_EQ(quiet.record.found, 1u);
    EXPECT_EQ(quiet.record.max_row, 123 / 40 + 1);
    EXPECT_EQ(quiet.record.max_column, 123 % 40 + 1);
    EXPECT_NEAR(quiet.record.max_db, 10 * std::log10(105.0) + 6, 1e-4);
    EXPECT_NEAR(quiet.record.min_db, quiet.record.max_db - words.dynamicRange, 1e-4);

    // Without the hold the block's beam power joins the window.
    calib->stored_spectrum[3] = 0.0f;
    ImagingOutput counted;
    ASSERT_EQ(engine.preProcess(noiseBlock(64, 17, 20000), *calib, counted), TLV_OK);
    EXPECT_NE(counted.record.max_db, loud.record.max_db);
    EXPECT_TRUE(engine.guardsIntact());
}

TEST(ImagingMapTest, SingleSourceWithATinyRangeMarksOnlyThePeak)
{
    CalibWords words = heldWords(1);
    words.dynamicRange = 1.0f;
    words.singleSource = 1;
    words.postProc = 1;
    const CalibPtr calib = makeCalibration(words);
    holdBlock(*calib);
    for (int p = 0; p < 1280; ++p)
        tableA(*calib, 0, p) = kScale64 * kWindow * (1000.0f - static_cast<float>(std::abs(p - 777)));
    ImagingEngine engine(*calib, 64);
    ImagingOutput out;
    ASSERT_EQ(engine.preProcess(silentBlock(64), *calib, out), TLV_OK);
    EXPECT_EQ(nonZeroBytes(out), 1);
    EXPECT_GE(out.map[777], 254);
    EXPECT_EQ(out.peakPixel(), 777);
}

// A held block of a single-source camera with post-processing 0: the map is the summed band
// power itself, given here pixel by pixel in units of N^2.
ImagingOutput summedMap(std::initializer_list<std::pair<int, float>> powers, float dynamicRange)
{
    CalibWords words = heldWords(1);
    words.singleSource = 1;
    words.postProc = 0;
    words.dynamicRange = dynamicRange;
    const CalibPtr calib = makeCalibration(words);
    holdBlock(*calib);
    for (const auto &power : powers)
        tableA(*calib, 0, power.first) = kScale64 * kWindow * power.second;
    ImagingEngine engine(*calib, 64);
    ImagingOutput out;
    EXPECT_EQ(engine.preProcess(silentBlock(64), *calib, out), TLV_OK);
    return out;
}

TEST(ImagingMapTest, FirstOfEqualMaximaIsReported)
{
    const ImagingOutput out = summedMap({{900, 50.0f}, {201, 50.0f}, {500, 20.0f}}, 15.0f);
    EXPECT_EQ(out.peakPixel(), 201);
    EXPECT_GE(out.map[900], 254);
}

// The pixel at the range's lower end gets 0, one above it a byte, the peak 255 (or 254).
TEST(ImagingMapTest, PixelAtTheLowerEndGetsZero)
{
    const ImagingOutput out = summedMap({{40, 1000.0f}, {41, 100.0f}, {42, 325.0f}}, 10.0f);
    EXPECT_NEAR(out.record.max_db, 36.0f, 1e-4);
    EXPECT_NEAR(out.record.min_db, 26.0f, 1e-4);
    EXPECT_GE(out.map[40], 254);
    EXPECT_EQ(out.map[41], 0);
    EXPECT_EQ(out.map[42], 63); // trunc(255 x 225 / 900), linear for a single source
    EXPECT_EQ(out.record.centre_db, -100.0f);
}

TEST(ImagingMapTest, LateBandCountAfterTwoWindowsStays)
{
    // The camera's result completes a window after two windows: the late band count replaces the
    // band count for this engine's later blocks, whose unchecked band bins are kept in range.
    CalibWords words;
    words.bandCount = 1;
    words.lateBandCount = 15;
    words.frameCounter = 100;
    words.windowPosition = words.windowLength;
    words.bins = {{427, 0, -40, 99999, 5000, 1, 85, 4096, 2000, 700, 800, 900, 1000, 1100, -2147483647}};
    const CalibPtr complete = makeCalibration(words);
    complete->stored_found = 1;
    words.windowPosition = 1;
    const CalibPtr computing = makeCalibration(words);
    ImagingEngine engine(*complete, 136);
    ImagingOutput out;
    ASSERT_EQ(engine.preProcess(silentBlock(136), *complete, out), TLV_OK);
    EXPECT_EQ(out.record.found, 1u);
    EXPECT_EQ(engine.preProcess(noiseBlock(136, 8, 3000), *computing, out), TLV_OK);
    EXPECT_TRUE(engine.guardsIntact());
}

// Records from files may carry anything in their unchecked words and tables.
TEST(ImagingMapTest, HostileUncheckedWordsAreSafe)
{
    CalibWords words;
    words.focal = std::nanf("");
    words.pitch = INFINITY;
    words.width = 2147483647;
    words.height = -2147483647;
    words.offsetX = -2147483647;
    words.rotation = 1e30f;
    const CalibPtr calib = makeCalibration(words);
    calib->stored_spectrum[0] = std::nanf("");
    calib->stored_spectrum[1] = 3e38f;
    calib->stored_spectrum[2] = -INFINITY;
    calib->stored_spectrum[3] = 1e20f;
    for (int i = 0; i < 19200; i += 3) {
        calib->table_a[i] = std::nanf("");
        calib->table_b[i + 1] = -INFINITY;
    }
    for (int channels : {64, 136}) {
        ImagingEngine engine(*calib, channels, 241119);
        ImagingOutput out;
        EXPECT_EQ(engine.preProcess(noiseBlock(channels, 4, 30000), *calib, out), TLV_OK);
        ASSERT_EQ(engine.setLimits(200.0f, -100.0f), TLV_OK);
        ASSERT_EQ(engine.setRange(200.0f, -100.0f), TLV_OK);
        const uint32_t zero = 0;
        ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &zero), TLV_OK);
        EXPECT_EQ(engine.process(noiseBlock(channels, 4, 30000), *calib, out), TLV_OK);
        EXPECT_TRUE(engine.guardsIntact());
    }
}

} // namespace
} // namespace enginetest
