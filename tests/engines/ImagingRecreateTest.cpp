// An engine started again in its block for picture after picture (TLV_DCACCAM_Recreate) gives
// every output to the bit as a fresh engine in a fresh block, while it keeps the steering geometry
// only for as long as the array and the calibration's geometry stay the same.

#include "engines/ImagingFixture.h"
#include "engines/imaging/dcaccam_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace enginetest {
namespace {

// Compares an engine that is restarted in place with newly built ones, byte for byte, and looks
// into its block to see whether the steering geometry was kept or rebuilt. with() makes a
// calibration that differs from the default in chosen words, and outputs() runs one full pass over
// a block of sound and flattens the results into bytes. The geometry tests plant a NaN in the
// stored directions as a marker: it survives while the geometry is kept and vanishes when it is
// rebuilt. Since outputs() leaves its settings on the engine, each later pass on a used engine
// follows a restart or a new Create.
struct Step {
    const char *name;
    int channels;
    CalibWords words;
};

// Takes a plain function pointer, so only lambdas without captures can be passed; words that the
// change leaves alone keep their defaults.
CalibWords with(void (*change)(CalibWords &))
{
    CalibWords words;
    change(words);
    return words;
}

// Pre-process, then the display range: every output of both calls.
std::vector<uint8_t> outputs(ImagingEngine &engine, const std::vector<int16_t> &pcm, const TLV_DCACCAM_CALIB &calib)
{
    std::vector<uint8_t> bytes;
    // Floats are copied as raw bytes, so the later comparison is stricter than ==: 0 and -0
    // differ, and a NaN matches only the same bit pattern.
    const auto append = [&bytes](const ImagingOutput &out) {
        bytes.insert(bytes.end(), out.map.begin(), out.map.end());
        const auto *spectrum = reinterpret_cast<const uint8_t *>(out.spectrum.data());
        bytes.insert(bytes.end(), spectrum, spectrum + out.spectrum.size() * sizeof(float));
        // Copies the record from centre_db up to, but not including, reserved. A field moved
        // outside that span would silently drop out of the comparison.
        const auto *fields = reinterpret_cast<const uint8_t *>(&out.record.centre_db);
        bytes.insert(bytes.end(), fields, fields + (offsetof(TLV_DCACCAM_PROC_OUTPUT, reserved) -
                                                    offsetof(TLV_DCACCAM_PROC_OUTPUT, centre_db)));
    };
    ImagingOutput first;
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value and cannot be used
    // in a function that returns one.
    EXPECT_EQ(engine.preProcess(pcm, calib, first), TLV_OK);
    append(first);
    // The display range follows the picture's own maximum: at 60 dB the limits are 61 and 40 and
    // the range is 60 to 48, so the range lies inside the limits.
    const float top = first.record.max_db;
    EXPECT_EQ(engine.setLimits(top + 1.0f, top - 20.0f), TLV_OK);
    EXPECT_EQ(engine.setRange(top, top - 12.0f), TLV_OK);
    // Makes the second rendering single-source whatever the calibration says. The setting stays on
    // the engine afterwards, so a restart that failed to clear it could show up in the next
    // comparison.
    const uint32_t single = 1;
    EXPECT_EQ(engine.setKey(TLV_DCACCAM_SET_SINGLE_SOURCE, &single), TLV_OK);
    ImagingOutput second;
    EXPECT_EQ(engine.process(pcm, calib, second), TLV_OK);
    append(second);
    return bytes;
}

TEST(ImagingRecreateTest, RestartedEngineGivesWhatAFreshEngineGives)
{
    // Switches of the array and of each calibration word that the steering depends on, back and
    // forth, with the tone of the single-source rendering (dynamic range 15, 7 and 3 dB).
    const Step steps[] = {
        {"64", 64, {}},
        {"64 again", 64, {}},
        {"136", 136, {}},
        {"64 after 136", 64, {}},
        {"offset x", 64, with([](CalibWords &w) { w.offsetX = 90; })},
        {"offset y", 64, with([](CalibWords &w) { w.offsetY = 30; })},
        {"rotation", 64, with([](CalibWords &w) { w.rotation = -11.0f; })},
        {"lens", 64, with([](CalibWords &w) { w.focal = 6.0f; })},
        {"pitch", 64, with([](CalibWords &w) { w.pitch = 12.0f; })},
        {"image size", 64, with([](CalibWords &w) { w.width = 1280; w.height = 1024; })},
        {"second tone", 136, with([](CalibWords &w) { w.dynamicRange = 7.0f; })},
        {"third tone", 136, with([](CalibWords &w) { w.dynamicRange = 3.0f; })},
        {"bands and window only", 136, with([](CalibWords &w) {
             // None of these words is a lens, pitch, offset, rotation or image size, and the array
             // is still 136, so the bands and window change while the geometry's inputs do not.
             w.dynamicRange = 3.5f; w.bandCount = 3; w.bins = {{500, 700, 900}}; w.windowPosition = 2; })},
        {"back to the first", 64, {}},
    };
    // This calibration is a temporary, gone at the end of the statement; later calls are handed
    // the calibration of their own step.
    ImagingEngine reused(*makeCalibration(steps[0].words), steps[0].channels);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step &step = steps[i];
        const CalibPtr calib = makeCalibration(step.words);
        // The seed changes with the step, so results left over from the previous block would not
        // match.
        const std::vector<int16_t> pcm = noiseBlock(step.channels, 100 + uint32_t(i), 4000);
        ImagingEngine fresh(*calib, step.channels);
        const std::vector<uint8_t> expected = outputs(fresh, pcm, *calib);
        // Step 0 uses the engine as just constructed; restarts begin with step 1.
        if (i > 0) {
            ASSERT_EQ(reused.recreate(*calib, step.channels), TLV_OK) << step.name;
        }
        EXPECT_EQ(outputs(reused, pcm, *calib), expected) << step.name;
        EXPECT_TRUE(reused.guardsIntact()) << step.name;
    }
}

TEST(ImagingRecreateTest, FailedRestartLeavesTheEngineUsable)
{
    const CalibPtr calib = makeCalibration({});
    const std::vector<int16_t> pcm = noiseBlock(64, 7, 4000);
    ImagingEngine fresh(*calib, 64);
    const std::vector<uint8_t> expected = outputs(fresh, pcm, *calib);

    ImagingEngine reused(*calib, 64);
    // Run once with the result discarded, so that the failed restarts below meet a block that has
    // already been used.
    outputs(reused, pcm, *calib);
    EXPECT_EQ(TLV_DCACCAM_Recreate(nullptr, calib.get()), TLV_ERR_NULL);
    EXPECT_EQ(TLV_DCACCAM_Recreate(reused.handle(), nullptr), TLV_ERR_NULL);
    // A dynamic range of zero is enough to have the calibration rejected.
    const CalibPtr bad = makeCalibration(with([](CalibWords &w) { w.dynamicRange = 0.0f; }));
    EXPECT_EQ(reused.recreate(*bad, 64), TLV_DCACCAM_ERR_CALIB);
    // A good restart comes before the next pass: what is required is that a failed one does not
    // prevent it, not that processing may go on directly after the failure.
    ASSERT_EQ(reused.recreate(*calib, 64), TLV_OK);
    EXPECT_EQ(outputs(reused, pcm, *calib), expected);
}

// The geometry lives in the caller's block: Recreate keeps it for an unchanged key, and neither
// Create nor a changed key ever trusts what the block holds.
TEST(ImagingRecreateTest, GeometryIsKeptOnlyForTheSameKey)
{
    const CalibPtr calib = makeCalibration({});
    const CalibPtr moved = makeCalibration(with([](CalibWords &w) { w.offsetX = 90; }));
    const std::vector<int16_t> pcm = noiseBlock(64, 9, 4000);
    ImagingEngine engine(*calib, 64);
    outputs(engine, pcm, *calib);
    // A reference into the engine's own block, so it shows what later restarts do to the stored
    // directions without being fetched again.
    auto &geometry = dcaccam::geometryOf(*static_cast<dcaccam::DcaccamState *>(engine.handle()));
    const float marker = std::numeric_limits<float>::quiet_NaN();

    geometry.dirX[0] = marker;
    ASSERT_EQ(engine.recreate(*calib, 64), TLV_OK);
    outputs(engine, pcm, *calib);
    EXPECT_TRUE(std::isnan(geometry.dirX[0])) << "kept for the same array and calibration";

    // The new offset x changes the key, so the rebuild must overwrite the marker planted above.
    ASSERT_EQ(engine.recreate(*moved, 64), TLV_OK);
    outputs(engine, pcm, *moved);
    EXPECT_FALSE(std::isnan(geometry.dirX[0])) << "built again for another calibration";

    ImagingEngine fresh(*calib, 64);
    const std::vector<uint8_t> expected = outputs(fresh, pcm, *calib);
    // Returns to the first calibration, so that the stored geometry matches the one Create is
    // about to receive; the marker is planted after that.
    ASSERT_EQ(engine.recreate(*calib, 64), TLV_OK);
    outputs(engine, pcm, *calib);
    geometry.dirX[0] = marker;
    // Points Create at the block the engine already occupies, so the engine's own handle can go on
    // being used below.
    TLV_MEM_INFO mem{TLV_DCACCAM_MEM_SIZE, 128, {}, engine.handle(), {}};
    void *handle = nullptr;
    ASSERT_EQ(TLV_DCACCAM_Create(calib.get(), &mem, &handle), TLV_OK);
    // Create takes no array argument, so the array has to be set again before processing.
    const uint32_t array = TLV_DCACCAM_ARRAY_64;
    ASSERT_EQ(engine.setKey(TLV_DCACCAM_SET_ARRAY_TYPE, &array), TLV_OK);
    EXPECT_EQ(outputs(engine, pcm, *calib), expected) << "Create builds the geometry anew";
}

// A series alternating between the arrays keeps the geometry of each, and the outputs stay those
// of a fresh engine.
TEST(ImagingRecreateTest, AlternatingArraysKeepBothGeometries)
{
    const CalibPtr calib = makeCalibration({});
    const std::vector<int16_t> small = noiseBlock(64, 11, 4000);
    const std::vector<int16_t> large = noiseBlock(136, 12, 4000);
    ImagingEngine freshSmall(*calib, 64);
    const std::vector<uint8_t> expectedSmall = outputs(freshSmall, small, *calib);
    ImagingEngine freshLarge(*calib, 136);
    const std::vector<uint8_t> expectedLarge = outputs(freshLarge, large, *calib);

    // One pass with each array fills both geometries before the markers go in; planted earlier,
    // they would be overwritten by the first build.
    ImagingEngine engine(*calib, 64);
    outputs(engine, small, *calib);
    ASSERT_EQ(engine.recreate(*calib, 136), TLV_OK);
    outputs(engine, large, *calib);
    auto &state = *static_cast<dcaccam::DcaccamState *>(engine.handle());
    const float marker = std::numeric_limits<float>::quiet_NaN();
    state.geometries[0].dirX[0] = marker;
    state.geometries[1].dirX[0] = marker;
    // Two rounds make four restarts, each switching the array or following a pass with the other
    // one. Matching outputs also show that the planted NaN does not reach the results.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(engine.recreate(*calib, 64), TLV_OK);
        EXPECT_EQ(outputs(engine, small, *calib), expectedSmall) << "round " << round;
        ASSERT_EQ(engine.recreate(*calib, 136), TLV_OK);
        EXPECT_EQ(outputs(engine, large, *calib), expectedLarge) << "round " << round;
    }
    // A rebuild at any of the four restarts would have replaced the marker of the array concerned.
    EXPECT_TRUE(std::isnan(state.geometries[0].dirX[0])) << "the smaller array's geometry is kept";
    EXPECT_TRUE(std::isnan(state.geometries[1].dirX[0])) << "the larger array's geometry is kept";
}

} // namespace
} // namespace enginetest
