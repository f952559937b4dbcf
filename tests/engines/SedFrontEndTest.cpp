// The array front-ends of the sound-event engine: microphone subsets by distance, channel means,
// delay-and-sum toward a direction, and their use by the pipeline.

#include "engines/SedFixture.h"
#include "engines/sed/sed_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

// A block of 16-bit samples with an arena-made output.
struct Block {
    // Sizes the buffers and points both tensors at them. `outData` has 4 floats more than the
    // output tensor's capacity. The tensors keep raw pointers into this object's own vectors, so a
    // copied Block would still read and write the storage of the one it was copied from.
    Block(int32_t times, int32_t channels, bool planar)
        : samples(static_cast<size_t>(times * channels)), outData(static_cast<size_t>(times) + 4)
    {
        in.rank = 2;
        in.dims[0] = planar ? channels : times;
        in.dims[1] = planar ? times : channels;
        in.strides[0] = in.dims[1];
        in.strides[1] = 1;
        in.capacity = -1;
        in.elemSize = 2;
        in.data = samples.data();
        out.rank = 1;
        out.dims[0] = times;
        out.strides[0] = 1;
        out.capacity = times;
        out.elemSize = 4;
        out.data = outData.data();
    }
    // `planar` has to match the constructor's argument. In both layouts dims[1] is the row length:
    // in an interleaved 2 x 64 block, frame 1 of channel 5 is element 1 * 64 + 5 = 69.
    int16_t &at(int32_t t, int32_t c, bool planar)
    {
        return samples[static_cast<size_t>(planar ? c * in.dims[1] + t : t * in.dims[1] + c)];
    }
    std::vector<int16_t> samples;
    std::vector<float> outData;
    SED_TENSOR in{};
    SED_TENSOR out{};
};

// Finds each subset from outside: one channel at a time carries a signal, and a non-zero mean
// shows that the channel belongs to the subset for that distance.
TEST(SedFrontEnd, SubsetsByDistance)
{
    struct Row {
        int32_t channels;
        float distance;
        int32_t count;
        std::vector<int32_t> members;
        std::vector<int32_t> others;
    };
    // The distances sit on both sides of a change where it matters: for 64 channels 7.9 still
    // gives 9 microphones and 8.0 gives 15. A negative distance selects the full array.
    const std::vector<Row> rows = {
        {64, 0.0f, 9, {19, 25, 41}, {18, 0}},         {64, 7.9f, 9, {19}, {11}},
        {64, 8.0f, 15, {11, 48}, {9}},                {64, 10.0f, 15, {31, 39}, {56}},
        {64, 13.0f, 28, {9, 56}, {0, 63}},            {64, 18.0f, 64, {0, 63}, {}},
        {64, -1.0f, 64, {5}, {}},                     {136, 1.0f, 19, {0, 15, 22}, {16, 23}},
        {136, 10.0f, 29, {23, 26, 31}, {24, 30}},     {136, 17.9f, 44, {39, 41, 47}, {40, 48}},
        {136, 25.0f, 76, {63, 64, 97}, {65, 98, 135}},
    };
    for (const Row &row : rows) {
        int32_t count = 0;
        std::vector<bool> member(static_cast<size_t>(row.channels));
        for (int32_t c = 0; c < row.channels; ++c) {
            // A new zeroed block per channel keeps channel c the sole signal. It sits in frame 1,
            // so frame 0 must stay 0.
            Block b(2, row.channels, false);
            b.at(1, c, false) = 1000;
            ASSERT_EQ(sed_fe_subarray_mean(&b.in, row.distance, &b.out), TLV_SED_OK);
            member[static_cast<size_t>(c)] = b.outData[1] > 0.0f;
            count += member[static_cast<size_t>(c)] ? 1 : 0;
            if (member[static_cast<size_t>(c)]) {
                // The mean divides by the subset's size, not by the channel count: with 9 members,
                // 1000 becomes about 111.1.
                EXPECT_FLOAT_EQ(b.outData[1], 1000.0f * (1.0f / static_cast<float>(row.count)));
            }
            EXPECT_EQ(b.outData[0], 0.0f);
        }
        EXPECT_EQ(count, row.count) << row.channels << " channels at " << row.distance << " m";
        for (int32_t c : row.members)
            EXPECT_TRUE(member[static_cast<size_t>(c)]) << "channel " << c << " at " << row.distance << " m";
        for (int32_t c : row.others)
            EXPECT_FALSE(member[static_cast<size_t>(c)]) << "channel " << c << " at " << row.distance << " m";
    }
    // The 7.0 is a marker: it must survive, since a refused channel count has to leave the output
    // unwritten.
    Block odd(4, 63, false);
    odd.outData[0] = 7.0f;
    EXPECT_EQ(sed_fe_subarray_mean(&odd.in, 10.0f, &odd.out), 0) << "a channel count it does not handle";
    EXPECT_EQ(odd.outData[0], 7.0f);
}

TEST(SedFrontEnd, DelayAndSum)
{
    // Values depend on both frame and channel and stay within -1000 to 1000, so a swapped index
    // changes the result. Frame 1 of channel 1 is 138 - 1000 = -862.
    const auto fill = [](Block &b, bool planar) {
        for (int32_t t = 0; t < 200; ++t)
            for (int32_t c = 0; c < 64; ++c)
                b.at(t, c, planar) = static_cast<int16_t>((t * 37 + c * 101) % 2001 - 1000);
    };
    for (bool planar : {false, true}) {
        Block b(200, 64, planar);
        fill(b, planar);
        // The reference mean comes from a planar block in both passes. With the first angle at
        // pi/2 the steered sum is expected to equal this plain mean, that is, no microphone is
        // shifted against another.
        Block mean(200, 64, true);
        fill(mean, true);
        ASSERT_EQ(sed_fe_channel_mean(&mean.in, &mean.out), TLV_SED_OK);
        const auto delaySum = planar ? sed_fe_delay_sum_planar : sed_fe_delay_sum;
        ASSERT_EQ(delaySum(&b.in, 192000.0f, 1.5707964f, 0.0f, &b.out), TLV_SED_OK);
        for (int32_t t = 0; t < 200; ++t)
            EXPECT_FLOAT_EQ(b.outData[static_cast<size_t>(t)], mean.outData[static_cast<size_t>(t)]) << t;
    }
    // Toward the outermost microphone of arm 0 its delay is -45 samples, the opposite one's +45;
    // shifted by the smallest they are 0 and 90.
    const float beta = std::atan2(-0.01630f, -0.07832f);
    // A single impulse at frame 100 comes out at frame 100 - lag, so channel 39 lands at frame 10.
    // Its height is 6400 / 64 = 100, because the sum is divided by the number of channels.
    for (const auto &[channel, lag] : std::vector<std::pair<int32_t, int32_t>>{{7, 0}, {39, 90}}) {
        Block b(200, 64, false);
        b.at(100, channel, false) = 6400;
        ASSERT_EQ(sed_fe_delay_sum(&b.in, 192000.0f, 0.0f, beta, &b.out), TLV_SED_OK);
        EXPECT_FLOAT_EQ(b.outData[static_cast<size_t>(100 - lag)], 100.0f) << "channel " << channel;
    }
    Block wide(10, 65, false);
    EXPECT_EQ(sed_fe_delay_sum(&wide.in, 192000.0f, 0.0f, 0.0f, &wide.out), 0) << "more channels than the geometry";
}

// The pipeline's front-ends: an empty direction list falls back, a list of 21 fails the block, a
// single channel's level is scaled back to 16-bit units.
TEST(SedFrontEnd, PipelineChoices)
{
    // Returns a model specification, not an engine; the two constant scores play no part in what
    // this test checks.
    const auto engineFor = [](int32_t bfType) {
        testsupport::SedModelSpec spec = sedBiasModel({0.2f, 0.5f});
        spec.bfType = bfType;
        return spec;
    };
    std::vector<int16_t> samples(16000 * 64);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i * 7919) % 4001 - 2000);
    std::vector<std::vector<float>> outputs;
    for (int32_t bfType : {1, 4}) {
        SedModelBlock model(testsupport::writeSedModel(engineFor(bfType)));
        SedEngineBlock engine(model.handle(), 64, 16000, 16, 16000);
        ASSERT_EQ(engine.createStatus(), TLV_SED_OK);
        TLV_SED_PROC_OUTPUT out{};
        ASSERT_EQ(engine.process(samples.data(), 16000 * 64, &out), TLV_SED_OK);
        // The record holds a pointer, and the engine and its block are destroyed at the end of
        // this pass, so the samples are copied out for the comparison below.
        outputs.emplace_back(out.frontend, out.frontend + 16000);
        if (bfType == 4) {
            // The three pointers of the direction record may share one array here, since the
            // length of 21 alone is what makes the block fail.
            std::vector<float> angles(21, 0.0f);
            TLV_SED_DIRECTION many{angles.data(), angles.data(), angles.data(), 21, 0};
            EXPECT_EQ(engine.process(samples.data(), 16000 * 64, &out, 0, 0, many), TLV_SED_ERR_PROCESS);
        }
        EXPECT_TRUE(engine.guardsIntact());
    }
    EXPECT_EQ(outputs[0], outputs[1]) << "type 4 without directions is type 1";

    SedModelBlock single(testsupport::writeSedModel(engineFor(3)));
    SedEngineBlock engine(single.handle(), 1, 16000, 16, 16000);
    ASSERT_EQ(engine.setKey(TLV_SED_KEY_LEVEL_GATE, 1), TLV_SED_OK);
    // Each sample has magnitude 150, so the expected level is 150 whatever the block's framing,
    // provided it is reported in 16-bit units.
    std::vector<int16_t> square(16000);
    for (size_t i = 0; i < square.size(); ++i)
        square[i] = static_cast<int16_t>(i % 2 ? 150 : -150);
    TLV_SED_PROC_OUTPUT out{};
    ASSERT_EQ(engine.process(square.data(), 16000, &out), TLV_SED_OK);
    EXPECT_FLOAT_EQ(out.level, 150.0f);
}

} // namespace
} // namespace enginetest
