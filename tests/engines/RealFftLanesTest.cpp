// Eight channels side by side: each path of real_fft_lanes (plain C++, and AVX2 where the
// processor has it) gives every channel exactly what real_fft gives it, over a table of sizes and
// both directions, and the public entry point matches numpy's rfft.

#include "engines/ReferenceData.h"
#include "engines/TestSignals.h"
#include "engines/fft/real_fft.h"
#include "engines/fft/real_fft_lanes_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

// The channels are interleaved: value j of channel c sits at index kLanes * j + c, so with eight
// channels value 2 of channel 3 is at 19.
constexpr uint32_t kLanes = REAL_FFT_LANES;
using LanesPath = void (*)(uint32_t, int32_t, float *, uint32_t *, float *);

// n interleaved values of every channel, 32-byte aligned as real_fft_lanes asks.
class LanesBlock
{
public:
    // The extra kLanes floats are 32 bytes with eight channels. Aligning skips at most 31 bytes,
    // so n * kLanes floats still fit behind the aligned start.
    explicit LanesBlock(uint32_t n) : storage_(n * kLanes + kLanes)
    {
        // std::align moves start and shrinks space through references, so both are local
        // variables. It would return null if the aligned block did not fit.
        void *start = storage_.data();
        size_t space = storage_.size() * sizeof(float);
        data_ = static_cast<float *>(std::align(32, n * kLanes * sizeof(float), start, space));
    }
    float *data() { return data_; }

private:
    std::vector<float> storage_;
    // Points into storage_, so it holds only while that vector keeps its buffer. A copied block
    // would still point at the buffer of the original.
    float *data_ = nullptr;
};

// Zeros stand for tables not built yet. The tests make no init call, so the first transform on a
// fresh Work has to fill both vectors.
struct Work {
    std::vector<uint32_t> bitrev = std::vector<uint32_t>(REAL_FFT_WORK_WORDS, 0);
    std::vector<float> table = std::vector<float>(REAL_FFT_WORK_WORDS, 0.0f);
};

std::vector<LanesPath> pathsOfThisProcessor()
{
    // The plain path comes first, so path 0 in a failure message is the plain one on every
    // machine, and path 1 is AVX2.
    std::vector<LanesPath> paths{real_fft_lanes_plain};
    if (real_fft_lanes_avx2())
        paths.push_back(real_fft_lanes_with_avx2);
    return paths;
}

TEST(RealFftLanesTest, EveryPathGivesEachChannelWhatRealFftGivesIt)
{
    struct Shape {
        uint32_t n;
        int32_t direction;
    };
    const Shape shapes[] = {{2, 1},    {4, 1},    {8, 1},    {16, -1},  {32, 1},    {64, -1},  {128, 1},
                            {256, 1},  {256, -1}, {512, 1},  {1024, 1}, {1024, -1}, {2048, 1}, {4096, 1},
                            {8192, 1}, {8192, -1}};
    const std::vector<LanesPath> paths = pathsOfThisProcessor();
    for (size_t p = 0; p < paths.size(); ++p) {
        for (const Shape &shape : shapes) {
            // Each path gets its own input, for example seed 256 on path 0 and 1256 on path 1 for
            // n = 256. The two directions of one size share a seed.
            const uint32_t seed = 1000 * static_cast<uint32_t>(p) + shape.n;
            SCOPED_TRACE(::testing::Message() << "path " << p << ", n = " << shape.n << ", direction "
                                              << shape.direction << ", seed " << seed);
            Lcg lcg(seed);
            LanesBlock block(shape.n);
            float *lanes = block.data();
            for (uint32_t i = 0; i < shape.n * kLanes; ++i)
                lanes[i] = static_cast<float>(lcg.uniform(-30000, 30000));
            // The transforms work in place, so each channel is copied out before the lanes call
            // overwrites the input.
            std::vector<std::vector<float>> channels(kLanes, std::vector<float>(shape.n));
            for (uint32_t j = 0; j < shape.n; ++j)
                for (uint32_t c = 0; c < kLanes; ++c)
                    channels[c][j] = lanes[kLanes * j + c];

            // Fresh work for each shape makes both sides build their tables for exactly this size.
            // The first real_fft call fills plainWork and the other channels reuse it.
            Work lanesWork, plainWork;
            paths[p](shape.n, shape.direction, lanes, lanesWork.bitrev.data(), lanesWork.table.data());
            for (std::vector<float> &channel : channels)
                real_fft(shape.n, shape.direction, channel.data(), plainWork.bitrev.data(), plainWork.table.data());
            // The whole vector is compared, words this size does not need included.
            EXPECT_EQ(lanesWork.table, plainWork.table);
            // There is no tolerance: a path that rounds differently in one operation can fail
            // here. The comparison is ==, so 0 and -0 count as equal.
            for (uint32_t j = 0; j < shape.n; ++j)
                for (uint32_t c = 0; c < kLanes; ++c)
                    ASSERT_EQ(lanes[kLanes * j + c], channels[c][j]) << "value " << j << " of channel " << c;
        }
    }
}

TEST(RealFftLanesTest, ForwardMatchesNumpyOnEveryChannel)
{
    const ReferenceData reference("fft_reference.bin");
    // One generator runs through all sizes, so the loop has to start at 2 and double: the block of
    // 8 comes after the 2 + 4 values of the smaller ones.
    Lcg lcg(static_cast<uint32_t>(reference.scalar("seed")));
    Work work;
    std::vector<float> block;
    for (uint32_t n = 2; n <= 8192; n *= 2) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        block.resize(n);
        for (float &v : block)
            v = static_cast<float>(lcg.uniform(-1000, 1000));
        // Channel c holds the block times 2^c, which float keeps exactly.
        LanesBlock storage(n);
        float *lanes = storage.data();
        // A different factor for each channel makes swapped lanes visible. The transform is
        // linear, so channel 3 must give 8 times the reference and is allowed 8 times the error.
        for (uint32_t j = 0; j < n; ++j)
            for (uint32_t c = 0; c < kLanes; ++c)
                lanes[kLanes * j + c] = std::ldexp(block[j], static_cast<int>(c));
        real_fft_lanes(n, 1, lanes, work.bitrev.data(), work.table.data());
        const std::vector<double> &expected = reference["n" + std::to_string(n) + "/packed"];
        ASSERT_EQ(expected.size(), n);
        double peak = 0.0;
        for (double v : expected)
            peak = std::max(peak, std::fabs(v));
        for (uint32_t c = 0; c < kLanes; ++c)
            for (uint32_t i = 0; i < n; ++i)
                ASSERT_NEAR(lanes[kLanes * i + c], std::ldexp(expected[i], static_cast<int>(c)),
                            std::ldexp(2e-6 * peak, static_cast<int>(c)))
                    << "value " << i << " of channel " << c;
    }
}

TEST(RealFftLanesTest, SizeThatIsNotAPowerOfTwoLeavesTheDataAlone)
{
    Work work;
    LanesBlock storage(100);
    float *data = storage.data();
    std::fill(data, data + 100 * kLanes, 3.0f);
    // The buffer holds 100 values per channel for every n tried, so a write past the n given is
    // seen too.
    for (uint32_t n : {0u, 1u, 6u, 100u}) {
        real_fft_lanes(n, 1, data, work.bitrev.data(), work.table.data());
        for (uint32_t i = 0; i < 100 * kLanes; ++i)
            ASSERT_EQ(data[i], 3.0f) << "n = " << n;
    }
}

} // namespace
} // namespace enginetest
