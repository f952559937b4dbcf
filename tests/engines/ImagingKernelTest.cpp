// The imaging engine's fast kernels against their plain twins over a table of shapes.

#include "engines/TestSignals.h"
#include "engines/imaging/dcaccam_geometry.h"
#include "engines/imaging/dcaccam_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

using dcaccam::kPixels;

TEST(ImagingKernelTest, BeamPowerFastEqualsPlain)
{
    constexpr uint32_t kSeed = 1357;
    Lcg lcg(kSeed);
    for (int mics : {1, 2, 7, 64, 136}) {
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", microphones " << mics);
        std::vector<float> wr(static_cast<size_t>(mics) * kPixels), wi(wr.size()), vr(mics), vi(mics);
        for (float &w : wr)
            w = lcg.uniform(-1000, 1000) / 1000.0f;
        for (float &w : wi)
            w = lcg.uniform(-1000, 1000) / 1000.0f;
        for (int m = 0; m < mics; ++m) {
            vr[m] = lcg.uniform(-30000, 30000) / 7.0f;
            vi[m] = lcg.uniform(-30000, 30000) / 7.0f;
        }
        std::vector<float> fast(kPixels), plain(kPixels), accRe(kPixels), accIm(kPixels);
        dcaccam::beamPowerFast(wr.data(), wi.data(), mics, vr.data(), vi.data(), fast.data(), accRe.data(),
                               accIm.data());
        dcaccam::beamPowerPlain(wr.data(), wi.data(), mics, vr.data(), vi.data(), plain.data());
        EXPECT_EQ(fast, plain);
    }
}

TEST(ImagingKernelTest, SinCosFastAgreesWithPlain)
{
    constexpr uint32_t kSeed = 2468;
    Lcg lcg(kSeed);
    struct Range {
        float limit;
        float tolerance;
    } ranges[] = {{1.0f, 2e-7f}, {7.0f, 2e-7f}, {200.0f, 3e-7f}, {10000.0f, 1e-5f}};
    for (const Range &range : ranges) {
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", |x| <= " << range.limit);
        std::vector<float> x(kPixels);
        for (float &v : x)
            v = range.limit * (lcg.uniform(-1000000, 1000000) / 1e6f);
        // Quarter turns and their neighbours, where the reduction changes quadrant.
        for (int q = -8; q <= 8 && q + 8 < kPixels; ++q)
            x[static_cast<size_t>(q + 8)] = std::fmin(range.limit, q * 1.5707963f);
        std::vector<float> fc(kPixels), fs(kPixels), pc(kPixels), ps(kPixels);
        dcaccam::sinCosFast(x.data(), fc.data(), fs.data(), kPixels);
        dcaccam::sinCosPlain(x.data(), pc.data(), ps.data(), kPixels);
        for (int i = 0; i < kPixels; ++i) {
            ASSERT_NEAR(fc[i], pc[i], range.tolerance) << "cos " << x[i];
            ASSERT_NEAR(fs[i], ps[i], range.tolerance) << "sin " << x[i];
        }
    }
    const float odd[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -1.0e30f, 0.0f, -0.0f};
    float c[7], s[7];
    dcaccam::sinCosFast(odd, c, s, 7);
    EXPECT_EQ(c[5], 1.0f);
    EXPECT_EQ(s[5], 0.0f);
}

TEST(ImagingKernelTest, TableIndicesWrapEveryPhaseIntoTheTable)
{
    const float phases[] = {0.0f, 6.283185f, -6.283185f, 1.0e-7f, -1.0e-7f, 3.1415925f, 100.0f, -100.0f,
                            std::nanf(""), INFINITY, -INFINITY, 3.0e38f};
    int32_t index[12];
    dcaccam::tableIndices(phases, index, 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_GE(index[i], 0) << phases[i];
        EXPECT_LT(index[i], 8192) << phases[i];
    }
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[1], 8191) << "2 pi in single precision is just short of a turn";
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(index[5], 4095);
    // 100 rad is 15.915 turns: 0.9155 of a turn.
    EXPECT_NEAR(index[6], 7500, 2);
    EXPECT_NEAR(index[7], 8192 - 7500, 2);
}

} // namespace
} // namespace enginetest
