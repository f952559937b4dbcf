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

// Feeds the beam-power, steering-phase, sine/cosine and table-index kernels seeded random numbers
// or hand-picked edge values and holds each to its own standard. Beam power must equal the plain
// form exactly, sine and cosine may differ within a stated tolerance, and table indices must stay
// within 0 to 8191. The mirrored-microphone test chains steeringPhases into sinCosFast, because
// its rule concerns the weights that the two produce together. No state passes between the tests:
// where input is random, the test starts its own generator from a fixed seed and prints that seed
// in the trace.
TEST(ImagingKernelTest, BeamPowerFastEqualsPlain)
{
    constexpr uint32_t kSeed = 1357;
    Lcg lcg(kSeed);
    // realRows counts the leading rows whose sumIm and diffRe are zero; the table has shapes with
    // none, some and all of the rows like that. Row counts 1 and 7 would leave a remainder in a
    // kernel that works on several rows at a time.
    struct Shape {
        int rows;
        int realRows;
    } shapes[] = {{1, 0}, {2, 1}, {7, 0}, {7, 5}, {64, 0}, {76, 60}, {136, 0}, {136, 136}};
    for (const Shape &shape : shapes) {
        const int rows = shape.rows;
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", rows " << rows << ", real " << shape.realRows);
        std::vector<float> wr(static_cast<size_t>(rows) * kPixels), wi(wr.size());
        for (float &w : wr)
            w = lcg.uniform(-1000, 1000) / 1000.0f;
        for (float &w : wi)
            w = lcg.uniform(-1000, 1000) / 1000.0f;
        dcaccam::RowValues values{};
        for (float *v : {values.sumRe, values.sumIm, values.diffRe, values.diffIm})
            for (int r = 0; r < rows; ++r)
                v[r] = lcg.uniform(-30000, 30000) / 7.0f;
        values.realRows = shape.realRows;
        // Sets up what realRows promises: with {76, 60}, rows 0 to 59 get a zero sumIm and diffRe
        // while rows 60 to 75 keep all four values. Otherwise a kernel that leaves those terms out
        // would differ from one that adds them.
        for (int r = 0; r < shape.realRows; ++r)
            values.sumIm[r] = values.diffRe[r] = 0.0f;
        std::vector<float> fast(kPixels), plain(kPixels), accRe(kPixels), accIm(kPixels);
        dcaccam::beamPowerFast(wr.data(), wi.data(), rows, values, fast.data(), accRe.data(), accIm.data());
        dcaccam::beamPowerPlain(wr.data(), wi.data(), rows, values, plain.data());
        // Exact equality, no tolerance: both forms must round alike, so reordering the additions
        // in just one of them can fail here.
        EXPECT_EQ(fast, plain);
    }
}

// The larger array's pairs of microphones mirrored through its centre share a steering row: the
// mirror's weights, cos and sin of its phases, are the row's conjugates to the bit.
TEST(ImagingKernelTest, MirroredMicrophonesHaveConjugateWeights)
{
    constexpr uint32_t kSeed = 8642;
    Lcg lcg(kSeed);
    std::vector<float> dirX(kPixels), dirY(kPixels);
    for (int p = 0; p < kPixels; ++p) {
        // A direction component between -1 and 1 over the speed of sound, 343 m/s, gives seconds
        // of delay per metre of microphone position.
        dirX[p] = lcg.uniform(-1000000, 1000000) / 1e6f / 343.0f;
        dirY[p] = lcg.uniform(-1000000, 1000000) / 1e6f / 343.0f;
    }
    const dcaccam::MicPosition *mics = dcaccam::micsFor(136);
    int pairs = 0;
    for (int m = 0; m < 136; ++m)
        for (int n = m + 1; n < 136; ++n) {
            // Exact comparison, so mirrored positions must be stored as exact negatives. Starting
            // n at m + 1 counts each pair once.
            if (mics[n].x != -mics[m].x || mics[n].y != -mics[m].y)
                continue;
            ++pairs;
            for (int bin : {85, 427, 2049, 4096}) {
                SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", microphones " << m << ", " << n
                                                  << ", bin " << bin);
                // Angular frequency of the bin. Bins lie 192000 / 8192 = 23.4375 Hz apart, so bin
                // 427 is about 10008 Hz and bin 4096 is 96000 Hz.
                const float scale = static_cast<float>(bin) * 6.283185f * 23.4375f;
                std::vector<float> phase(kPixels), c(kPixels), s(kPixels), mc(kPixels), ms(kPixels);
                dcaccam::steeringPhases(dirX.data(), dirY.data(), mics[m], scale, phase.data());
                dcaccam::sinCosFast(phase.data(), c.data(), s.data(), kPixels);
                dcaccam::steeringPhases(dirX.data(), dirY.data(), mics[n], scale, phase.data());
                dcaccam::sinCosFast(phase.data(), mc.data(), ms.data(), kPixels);
                // Mirroring negates the phase, which keeps the cosine and flips the sine. Flipping
                // it back allows a direct comparison, in which 0 and -0 count as equal.
                for (float &v : ms)
                    v = -v;
                ASSERT_EQ(mc, c);
                ASSERT_EQ(ms, s);
            }
        }
    // Each pair folds two microphones into one row, so a change to the microphone table that
    // alters the pairs must be matched in kMaxRows.
    EXPECT_EQ(136 - pairs, dcaccam::kMaxRows) << "rows of the larger array";
}

TEST(ImagingKernelTest, SinCosFastAgreesWithPlain)
{
    constexpr uint32_t kSeed = 2468;
    Lcg lcg(kSeed);
    // The tolerance is absolute and grows with the argument: 2e-7, a little over three float steps
    // just below 1, up to |x| = 7, but 1e-5 at 10000.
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
    // Beyond the accurate range any answer will do as long as it is a cosine and a sine could be, or
    // what the plain form answers (NaN for NaN and the infinities).
    const float odd[] = {std::nanf(""), INFINITY, -INFINITY, 3.0e38f, -1.0e30f, 4.2e6f, 0.0f, -0.0f};
    constexpr int kOdd = sizeof odd / sizeof odd[0];
    float c[kOdd], s[kOdd], pc[kOdd], ps[kOdd];
    dcaccam::sinCosFast(odd, c, s, kOdd);
    dcaccam::sinCosPlain(odd, pc, ps, kOdd);
    // A finite answer has to lie within -1 to 1, whatever the plain form says; NaN passes only
    // where the plain form gives NaN too.
    const auto plausible = [](float fast, float plain) {
        return (std::isfinite(fast) && std::fabs(fast) <= 1.0f) || (std::isnan(fast) && std::isnan(plain));
    };
    for (int i = 0; i < kOdd; ++i) {
        EXPECT_TRUE(plausible(c[i], pc[i])) << "cos " << odd[i] << " = " << c[i];
        EXPECT_TRUE(plausible(s[i], ps[i])) << "sin " << odd[i] << " = " << s[i];
    }
    // The last two entries are 0 and -0, where the answer must be exact. Keep them last when
    // extending the list.
    for (int i : {kOdd - 2, kOdd - 1}) {
        EXPECT_EQ(c[i], 1.0f) << odd[i];
        EXPECT_EQ(s[i], 0.0f) << odd[i];
    }
}

TEST(ImagingKernelTest, TableIndicesWrapEveryPhaseIntoTheTable)
{
    // -1e-7 is a hard case: wrapped, it is 1 - 1.6e-8 of a turn, which rounds to 1 in single
    // precision and would give index 8192, one past the end.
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
    // Slightly less than a whole turn backwards wraps to a tiny positive fraction, hence the first
    // entry and not the last.
    EXPECT_EQ(index[2], 0);
    EXPECT_EQ(index[5], 4095);
    // 100 rad is 15.9155 turns: 0.9155 of a turn is 7499.6 table steps, and -100 rad wraps to 692.4.
    EXPECT_EQ(index[6], 7499);
    EXPECT_EQ(index[7], 692);
}

} // namespace
} // namespace enginetest
