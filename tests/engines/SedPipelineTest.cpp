// The per-block pipeline of the sound-event engine: the frame history beside a block with fewer
// frames than the network reads, feature processing, and the block lengths sizing allows.

#include "engines/SedFixture.h"
#include "engines/sed/sed_engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace enginetest {
namespace {

// FBANK frames of 400 samples every 160: a block of 400 + 3 x 160 samples holds 4 frames.
testsupport::SedModelSpec historyModel(int32_t frameNum, int32_t procSize)
{
    // frameNum is the number of frames the network reads and procSize the samples in a block. A
    // history exists when the block yields a different number of frames from frameNum, as the
    // tests below show with 4 frames against 10 and against 4.
    testsupport::SedModelSpec spec = sedBiasModel({0.2f, 0.8f});
    spec.frameNum = frameNum;
    spec.procSize = procSize;
    return spec;
}

// Repeatable samples between -2000 and 2000. The seed shifts the sequence so that blocks differ:
// with seed 1 the first sample is 104729 % 4001 - 2000 = -1297.
std::vector<int16_t> block(int32_t samples, int16_t seed)
{
    std::vector<int16_t> out(static_cast<size_t>(samples));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>((i * 7919 + static_cast<size_t>(seed) * 104729) % 4001 - 2000);
    return out;
}

float at(const SED_TENSOR *t, int32_t row, int32_t col)
{
    // Goes through the row stride because rows can be padded, so the column count is not a
    // reliable step. The indices are not checked.
    return sed_f32(t)[row * t->strides[0] + col];
}

TEST(SedPipeline, FrameHistory)
{
    SedModelBlock model(testsupport::writeSedModel(historyModel(10, 880)));
    SedEngineBlock engine(model.handle(), 1, 16000, 16, 880);
    ASSERT_EQ(engine.createStatus(), TLV_SED_OK);
    const auto *e = static_cast<const SED_ENGINE *>(engine.handle());
    ASSERT_NE(e->history, nullptr);
    // With a history in place the network reads from it and not from the block's own features.
    EXPECT_EQ(e->netInput, e->history);
    std::vector<int16_t> first = block(880, 1);
    std::vector<int16_t> second = block(880, 2);
    TLV_SED_PROC_OUTPUT out{};
    ASSERT_EQ(engine.process(first.data(), 880, &out), TLV_SED_OK);
    ASSERT_EQ(out.feature_rows, 4);
    std::vector<float> firstFrames;
    // Copied out now because the next process call refills the feature tensor, and these frames
    // are needed again to check where they have moved.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 40; ++c)
            firstFrames.push_back(at(e->features, r, c));
    for (int32_t c = 0; c < 40; ++c) {
        // The history holds 10 rows with the newest at the bottom, so the first 4 frames land in
        // rows 6 to 9 and the 6 rows above are still zero.
        for (int32_t r = 0; r < 6; ++r)
            EXPECT_EQ(at(e->history, r, c), 0.0f) << "row " << r;
        for (int32_t r = 0; r < 4; ++r)
            EXPECT_EQ(at(e->history, 6 + r, c), firstFrames[static_cast<size_t>(r * 40 + c)]);
    }
    ASSERT_EQ(engine.process(second.data(), 880, &out), TLV_SED_OK);
    for (int32_t c = 0; c < 40; ++c)
        for (int32_t r = 0; r < 4; ++r) {
            // The second block moves everything up by its 4 rows: the first block's frames go from
            // rows 6 to 9 to rows 2 to 5, and the new ones take rows 6 to 9.
            EXPECT_EQ(at(e->history, 2 + r, c), firstFrames[static_cast<size_t>(r * 40 + c)]);
            EXPECT_EQ(at(e->history, 6 + r, c), at(e->features, r, c));
        }
    EXPECT_TRUE(engine.guardsIntact());

    // Without a history the network reads the block's frames and the extractor's levels.
    SedModelBlock direct(testsupport::writeSedModel(historyModel(4, 880)));
    SedEngineBlock plain(direct.handle(), 1, 16000, 16, 880);
    const auto *p = static_cast<const SED_ENGINE *>(plain.handle());
    EXPECT_EQ(p->history, nullptr);
    EXPECT_EQ(p->netInput, p->features);
    EXPECT_EQ(p->levelSource, p->feat->level);

    // 12 frames per block do not fit a history of 10.
    SedModelBlock longer(testsupport::writeSedModel(historyModel(10, 2160)));
    SedEngineBlock overflowing(longer.handle(), 1, 16000, 16, 2160);
    // 2160 samples are 400 + 11 x 160, hence 12 frames. The engine can still be created; the
    // mismatch is reported by process, which must also leave the guards alone.
    ASSERT_EQ(overflowing.createStatus(), TLV_SED_OK);
    std::vector<int16_t> big = block(2160, 3);
    EXPECT_EQ(overflowing.process(big.data(), 2160, &out), TLV_SED_ERR_PROCESS);
    EXPECT_TRUE(overflowing.guardsIntact());
}

TEST(SedPipeline, FeatureProcessingAndBlockLengths)
{
    testsupport::SedModelSpec spec = sedBiasModel({0.2f, 0.8f});
    spec.featProcess = 1;
    SedModelBlock model(testsupport::writeSedModel(spec));
    SedEngineBlock engine(model.handle(), 1, 16000, 16, 16000);
    ASSERT_EQ(engine.setKey(TLV_SED_KEY_DISTANCE, 55), TLV_SED_OK);
    std::vector<int16_t> samples = block(16000, 4);
    TLV_SED_PROC_OUTPUT out{};
    ASSERT_EQ(engine.process(samples.data(), 16000, &out), TLV_SED_OK);
    // The distance key of 55 comes back as 5.5, a tenth of it, in the first of the 40 values of
    // every feature row.
    for (int32_t r = 0; r < out.feature_rows; ++r)
        EXPECT_EQ(out.features[r * 40], 5.5f) << "row " << r;

    // Samples per call other than <ProcSize> need the history flag.
    SedEngineBlock halves(model.handle(), 1, 16000, 16, 8000);
    EXPECT_EQ(halves.sizeStatus(), TLV_SED_ERR_LENGTH);
    testsupport::SedModelSpec streaming = spec;
    // Entry 9 of the feature vector is the history flag. With it set, a block of 8000 samples is
    // accepted, but one of 24000 is still refused.
    streaming.feat[9] = 1;
    SedModelBlock streamingModel(testsupport::writeSedModel(streaming));
    EXPECT_EQ(SedEngineBlock(streamingModel.handle(), 1, 16000, 16, 8000).sizeStatus(), TLV_SED_OK);
    EXPECT_EQ(SedEngineBlock(streamingModel.handle(), 1, 16000, 16, 24000).sizeStatus(), TLV_SED_ERR_LENGTH)
        << "a history beside a block longer than <ProcSize>";
}

} // namespace
} // namespace enginetest
