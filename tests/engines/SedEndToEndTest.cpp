// A small model end to end through the TLV_SED_* interface against numpy and torch
// (make_sed_reference.py): FBANK features, normalised, AFFINE 40->16, RELU, AFFINE 16->4, softmax,
// averaged over the block's frames.

#include "engines/ReferenceData.h"
#include "engines/SedFixture.h"
#include "engines/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

testsupport::SedModelSpec referenceModel(const ReferenceData &ref)
{
    const auto floats = [&](const char *key) { return std::vector<float>(ref[key].begin(), ref[key].end()); };
    testsupport::SedModelSpec spec;
    spec.eventNum = 4;
    spec.featProcess = 2;
    spec.layers = {testsupport::sedAffine("fc1", "input1", "hidden", 40, 16, floats("e2e/w1"), floats("e2e/b1")),
                   testsupport::sedRelu("act", "hidden", "hidden"),
                   testsupport::sedAffine("fc2", "hidden", "logits", 16, 4, floats("e2e/w2"), floats("e2e/b2")),
                   testsupport::sedSoftmax("prob", "logits", "output1")};
    return spec;
}

std::vector<int16_t> recording()
{
    Lcg lcg(52);
    std::vector<int16_t> samples(16000);
    for (auto &s : samples)
        s = static_cast<int16_t>(lcg.uniform(-8000, 8000));
    return samples;
}

TEST(SedEndToEnd, ScoresMatchTheReference)
{
    ReferenceData ref("sed_reference.bin");
    SedModelBlock model(testsupport::writeSedModel(referenceModel(ref)));
    ASSERT_EQ(model.createStatus(), TLV_SED_OK);
    SedEngineBlock engine(model.handle(), 1, 16000, 16, 16000);
    ASSERT_EQ(engine.createStatus(), TLV_SED_OK);
    std::vector<int16_t> samples = recording();
    TLV_SED_PROC_OUTPUT out{};
    ASSERT_EQ(engine.process(samples.data(), 16000, &out), TLV_SED_OK);
    ASSERT_EQ(out.score_count, 4);
    EXPECT_EQ(out.feature_rows, 98);
    const std::vector<double> &expected = ref["e2e/scores"];
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(out.scores[k], expected[static_cast<size_t>(k)], 1e-4 * std::fabs(expected[static_cast<size_t>(k)]))
            << "class " << k;
    // The same block after a reset gives the same scores; a second block is averaged with the first
    // (two blocks by default), which for the same block is the same again.
    const std::vector<float> first(out.scores, out.scores + 4);
    const TLV_SED_KEY_LIST any{};
    ASSERT_EQ(TLV_SED_SetConfig(engine.handle(), TLV_SED_CMD_RESET, &any, 0), TLV_SED_OK);
    ASSERT_EQ(engine.process(samples.data(), 16000, &out), TLV_SED_OK);
    ASSERT_EQ(engine.process(samples.data(), 16000, &out), TLV_SED_OK);
    for (int k = 0; k < 4; ++k)
        EXPECT_FLOAT_EQ(out.scores[k], first[static_cast<size_t>(k)]);
    EXPECT_TRUE(engine.guardsIntact());
    EXPECT_TRUE(model.guardsIntact());
}

} // namespace
} // namespace enginetest
