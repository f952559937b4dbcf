// The map for a display range chosen by the caller: the cache of the last PreProcess, the
// camera-result path, the range comparison and the byte map's ends.

#include "engines/ImagingFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace enginetest {
namespace {

constexpr float kScale64 = 4096.0f;
constexpr int kWindow = 4;

bool sameOutputs(const ImagingOutput &a, const ImagingOutput &b)
{
    return a.map == b.map && a.spectrum == b.spectrum &&
           std::memcmp(&a.record.centre_db, &b.record.centre_db, 1072 - 24) == 0;
}

CalibWords heldWords()
{
    CalibWords words;
    words.bandCount = 1;
    words.windowLength = kWindow;
    words.frameCounter = 10;
    words.windowPosition = 1;
    words.singleSource = 1;
    return words;
}

// The power that a display bound in dB stands for.
float displayPower(float db)
{
    return std::pow(10.0f, (db - 6.0f) * 0.1f);
}

TEST(ImagingDisplayRangeTest, RangeOfTheLastPreProcessAnswersFromTheCache)
{
    CalibWords words;
    words.bandCount = 2;
    const CalibPtr calib = makeCalibration(words);
    ImagingEngine engine(*calib, 64);
    ImagingOutput first;
    ASSERT_EQ(engine.preProcess(noiseBlock(64, 21, 6000), *calib, first), TLV_OK);
    ASSERT_EQ(first.record.found, 1u);
    const float top = first.record.max_db;
    const float bottom = first.record.min_db;
    ASSERT_EQ(engine.setLimits(top + 1.0f, bottom - 1.0f), TLV_OK);

    // The cache answers without looking at the block: a silent one gives the first outputs.
    ASSERT_EQ(engine.setRange(top, bottom), TLV_OK);
    ImagingOutput cached;
    ASSERT_EQ(engine.process(silentBlock(64), *calib, cached), TLV_OK);
    EXPECT_TRUE(sameOutputs(cached, first));

    // A bound that differs in its integer part or its sixth decimal computes the silent block.
    const float moved[][2] = {{top, bottom - 1.0f}, {top - 0.00002f, bottom}, {top, bottom + 0.00002f}};
    for (const auto &range : moved) {
        ASSERT_EQ(engine.setRange(range[0], range[1]), TLV_OK);
        ImagingOutput computed;
        ASSERT_EQ(engine.process(silentBlock(64), *calib, computed), TLV_OK);
        EXPECT_FALSE(sameOutputs(computed, first)) << range[0] << " " << range[1];
        EXPECT_EQ(computed.record.channel_levels[0], 0.0f);
    }
    // A changed switch disables the cache as well.
    ASSERT_EQ(engine.setRange(top, bottom), TLV_OK);
    const uint32_t single = 1;
    ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_SINGLE_SOURCE, &single), TLV_OK);
    ImagingOutput switched;
    ASSERT_EQ(engine.process(silentBlock(64), *calib, switched), TLV_OK);
    EXPECT_FALSE(sameOutputs(switched, first));
    EXPECT_TRUE(engine.guardsIntact());
}

TEST(ImagingDisplayRangeTest, FreshEngineAnswersZerosForAZeroRange)
{
    const CalibPtr calib = makeCalibration({});
    ImagingEngine engine(*calib, 136);
    ASSERT_EQ(engine.setLimits(0.0f, 0.0f), TLV_OK);
    ImagingOutput out;
    std::fill(out.map.begin(), out.map.end(), 9);
    std::fill(out.spectrum.begin(), out.spectrum.end(), 9.0f);
    ASSERT_EQ(engine.process(noiseBlock(136, 2, 9000), *calib, out), TLV_OK);
    EXPECT_EQ(out.record.found, 0u);
    EXPECT_TRUE(std::all_of(out.map.begin(), out.map.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(out.spectrum.begin(), out.spectrum.end(), [](float v) { return v == 0.0f; }));
    EXPECT_TRUE(std::all_of(std::begin(out.record.channel_levels), std::end(out.record.channel_levels),
                            [](float v) { return v == 0.0f; }));
}

// The workstation's recalculation: post-processing 0 with a single-source camera gives the plain
// summed band power, scaled linearly into the display range; values above the range are 0.
TEST(ImagingDisplayRangeTest, SummedPowerScaledIntoTheDisplayRange)
{
    const CalibPtr calib = makeCalibration(heldWords());
    holdBlock(*calib);
    const float upper = 6.0f; // power 1
    const float lower = -4.0f;
    const float lowerPower = displayPower(lower);
    const auto setPower = [&](int pixel, float power) { tableA(*calib, 0, pixel) = power * kScale64 * kWindow; };
    setPower(100, 1.0f);
    setPower(101, 1.000002f);
    setPower(102, lowerPower);
    setPower(103, 0.5f);
    setPower(104, 50.0f);
    setPower(105, lowerPower * 0.5f);
    ImagingEngine engine(*calib, 64);
    ASSERT_EQ(engine.setLimits(upper + 0.00001f, lower), TLV_OK);
    ASSERT_EQ(engine.setRange(upper, lower), TLV_OK);
    const uint32_t zero = 0;
    ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &zero), TLV_OK);
    ImagingOutput out;
    ASSERT_EQ(engine.process(silentBlock(64), *calib, out), TLV_OK);
    EXPECT_GE(out.map[100], 254) << "at the upper power";
    EXPECT_EQ(out.map[101], 0) << "just above the upper power";
    EXPECT_EQ(out.map[102], 0) << "at the lower power";
    EXPECT_NEAR(out.map[103], 255.0 * (0.5 - lowerPower) / (1.0 - lowerPower), 1.0);
    EXPECT_EQ(out.map[104], 0) << "far above the range";
    EXPECT_EQ(out.map[105], 0) << "below the range";
    // The scalars describe the map, not the range.
    EXPECT_EQ(out.peakPixel(), 104);
    EXPECT_NEAR(out.record.max_db, 10 * std::log10(50.0) + 6, 1e-4);
    EXPECT_NEAR(out.record.min_db, lower, 1e-4);
}

TEST(ImagingDisplayRangeTest, EqualBoundsGiveAnEmptyMapAndUsualScalars)
{
    const CalibPtr calib = makeCalibration(heldWords());
    holdBlock(*calib);
    tableA(*calib, 0, 300) = 1.0f * kScale64 * kWindow;
    tableA(*calib, 0, 301) = 1.0000001f * kScale64 * kWindow;
    tableA(*calib, 0, 302) = 0.7f * kScale64 * kWindow;
    ImagingEngine engine(*calib, 64);
    ASSERT_EQ(engine.setLimits(6.0f, 6.0f), TLV_OK);
    ASSERT_EQ(engine.setRange(6.0f, 6.0f), TLV_OK);
    const uint32_t zero = 0;
    ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_MAP_POSTPROC, &zero), TLV_OK);
    ImagingOutput out;
    ASSERT_EQ(engine.process(silentBlock(64), *calib, out), TLV_OK);
    EXPECT_TRUE(std::all_of(out.map.begin(), out.map.end(), [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(out.record.found, 1u);
    EXPECT_EQ(out.peakPixel(), 301);
    EXPECT_NEAR(out.record.max_db, 6.0f, 1e-4);
    EXPECT_NEAR(out.record.min_db, 6.0f, 1e-4);
}

// The camera-result path scales the record's stored power map into the display range, with the
// creation's (logarithmic, several-source) byte scale and a scale that stays finite.
TEST(ImagingDisplayRangeTest, CameraResultPathScalesTheStoredPowerMap)
{
    CalibWords words;
    words.windowPosition = words.windowLength;
    const CalibPtr calib = makeCalibration(words);
    const float lower = -4.0f;
    const float lowerPower = displayPower(lower);
    calib->stored_power_map[10] = 1.0f;
    calib->stored_power_map[11] = lowerPower;
    calib->stored_power_map[12] = 1.5f;
    calib->stored_power_map[13] = 0.4f;
    calib->stored_power_map[660] = 0.25f;
    ImagingEngine engine(*calib, 136);
    ASSERT_EQ(engine.setLimits(6.0f, lower), TLV_OK);
    for (const float bottom : {lower, 6.0f}) {
        SCOPED_TRACE(::testing::Message() << "lower bound " << bottom);
        ASSERT_EQ(engine.setRange(6.0f, bottom), TLV_OK);
        ImagingOutput out;
        ASSERT_EQ(engine.process(noiseBlock(136, 6, 1000), *calib, out), TLV_OK);
        EXPECT_EQ(out.record.found, 1u);
        EXPECT_EQ(out.peakPixel(), 12);
        EXPECT_NEAR(out.record.max_db, 10 * std::log10(1.5) + 6, 1e-4);
        EXPECT_NEAR(out.record.centre_db, 10 * std::log10(0.25) + 6, 1e-4);
        EXPECT_EQ(out.map[12], 0) << "above the range";
        if (bottom == lower) {
            EXPECT_GE(out.map[10], 254) << "at the upper power";
            EXPECT_EQ(out.map[11], 0) << "at the lower power";
            const double x = (0.4 - lowerPower) / (1.0 - lowerPower);
            EXPECT_NEAR(out.map[13], 255 * std::log10(9 * x + 1), 1.0);
        } else {
            EXPECT_EQ(out.map[13], 0) << "below an empty range";
        }
        // The spectrum is the block's own, not the stored one.
        EXPECT_GT(*std::max_element(out.spectrum.begin(), out.spectrum.end()), 0.0f);
    }
}

} // namespace
} // namespace enginetest
