// The real FFT against numpy's rfft for every size the engines use, and its known answers.

#include "engines/ReferenceData.h"
#include "engines/TestSignals.h"
#include "engines/fft/real_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace enginetest {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Zeroed vectors mean that no tables exist yet. The first run builds them, and later runs on the
// same object find them there.
struct FftWork {
    std::vector<uint32_t> bitrev = std::vector<uint32_t>(REAL_FFT_WORK_WORDS, 0);
    std::vector<float> table = std::vector<float>(REAL_FFT_WORK_WORDS, 0.0f);

    // Transforms in place, with the length of the vector as the size. Direction 1 is forward and
    // -1 backward.
    void run(std::vector<float> &data, int direction)
    {
        real_fft(static_cast<uint32_t>(data.size()), direction, data.data(), bitrev.data(), table.data());
    }
};

// The reference generator's blocks: one per size from 2 up, drawn in that order.
std::vector<float> referenceBlock(const ReferenceData &reference, uint32_t size)
{
    // The generator restarts at the seed on each call and draws the smaller blocks again only to
    // reach the right place: for size 8 it draws 2, then 4, then the 8 values returned. A size
    // below 2 gives an empty block.
    Lcg lcg(static_cast<uint32_t>(reference.scalar("seed")));
    std::vector<float> block;
    for (uint32_t n = 2; n <= size; n *= 2) {
        block.resize(n);
        for (float &v : block)
            v = static_cast<float>(lcg.uniform(-1000, 1000));
    }
    return block;
}

// The largest magnitude, or 0 for an empty list. The tests scale their tolerances by it, because
// the rounding of the strong bins spreads into the weak ones.
double peakOf(const std::vector<double> &values)
{
    double peak = 0.0;
    for (double v : values)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST(RealFftTest, ForwardMatchesNumpyForEverySize)
{
    const ReferenceData reference("fft_reference.bin");
    FftWork work;
    for (uint32_t n = 2; n <= 8192; n *= 2) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        std::vector<float> data = referenceBlock(reference, n);
        work.run(data, 1);
        const std::vector<double> &expected = reference["n" + std::to_string(n) + "/packed"];
        ASSERT_EQ(expected.size(), n);
        // The tolerance is absolute and the same for each bin, so a bin near zero is not held to a
        // relative error it could not meet.
        const double tolerance = 2e-6 * peakOf(expected);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_NEAR(data[i], expected[i], tolerance) << "at " << i;
    }
}

// The double-precision twin on the same blocks, against numpy's values kept in double.
TEST(RealFftTest, DoublePrecisionForwardMatchesNumpyForEverySize)
{
    const ReferenceData reference("fft_reference.bin");
    std::vector<uint32_t> bitrev(REAL_FFT_WORK_WORDS, 0);
    std::vector<double> table(REAL_FFT_WORK_WORDS, 0.0);
    for (uint32_t n = 2; n <= 8192; n *= 2) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        const std::vector<float> block = referenceBlock(reference, n);
        // Widening float to double is exact, so the twin starts from the same values as the float
        // transform.
        std::vector<double> data(block.begin(), block.end());
        real_fft_f64(n, 1, data.data(), bitrev.data(), table.data());
        const std::vector<double> &expected = reference["n" + std::to_string(n) + "/packed64"];
        ASSERT_EQ(expected.size(), n);
        const double tolerance = 1e-13 * peakOf(expected);
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_NEAR(data[i], expected[i], tolerance) << "at " << i;
        // Goes back from the spectrum left in data. The backward transform does not scale, so the
        // result is n / 2 times the input: for n = 8 it is 4 times too large, and the factor 2 / n
        // undoes that.
        real_fft_f64(n, -1, data.data(), bitrev.data(), table.data());
        for (uint32_t i = 0; i < n; ++i)
            ASSERT_NEAR(data[i] * 2.0 / n, block[i], 1e-12 * 1000) << "round trip at " << i;
    }
}

TEST(RealFftTest, SpectrumOfABlockMatchesNumpy)
{
    const ReferenceData reference("fft_reference.bin");
    std::vector<float> block = referenceBlock(reference, 8192);
    const std::vector<double> &packed = reference["n8192/packed"];
    std::unique_ptr<REAL_FFT_WORK> work(new REAL_FFT_WORK{});
    // Builds the tables for 8192 before the spectrum call. KnownAnswers leaves this out and starts
    // from a work block that is only zeroed.
    real_fft_init(work->bitrev, work->table, work->data, 8192);
    // There are n / 2 + 1 = 4097 bins. The 99 shows that the zeros expected at both ends were
    // written by the call and were not there before.
    std::vector<float> im(4097, 99.0f);
    // The input doubles as the output for the real parts, so this also checks that the call may
    // overwrite its own input.
    ASSERT_EQ(real_fft_spectrum(block.data(), block.data(), im.data(), work.get()), TLV_OK);
    const double tolerance = 2e-6 * peakOf(packed);
    // Bins 0 and 4096 are real; bin k carries (R[k], -I[k]), the usual e^(-2 pi i j k / n) sum.
    EXPECT_NEAR(block[0], packed[0], tolerance);
    // The packed form keeps the real bin 4096 in slot 1, where the imaginary part of bin 0, which
    // is zero, would have stood.
    EXPECT_NEAR(block[4096], packed[1], tolerance);
    EXPECT_EQ(im[0], 0.0f);
    EXPECT_EQ(im[4096], 0.0f);
    // Bin k takes slots 2k and 2k + 1 of the packed form, so bin 5 is at 10 and 11. Bins 0 and
    // 4096 do not follow this pattern and are checked above.
    for (int k = 1; k < 4096; ++k) {
        ASSERT_NEAR(block[k], packed[2 * k], tolerance) << "bin " << k;
        ASSERT_NEAR(im[k], -packed[2 * k + 1], tolerance) << "bin " << k;
    }
}

TEST(RealFftTest, KnownAnswers)
{
    constexpr uint32_t n = 8192;
    FftWork work;
    std::vector<float> ones(n, 1.0f);
    // A constant 1 sums to n in bin 0 and cancels in the others, slot 1 with bin 4096 included.
    work.run(ones, 1);
    EXPECT_NEAR(ones[0], 8192.0f, 1e-3);
    for (uint32_t i = 1; i < n; ++i)
        ASSERT_NEAR(ones[i], 0.0f, 1e-3) << "at " << i;

    std::vector<float> cosine(n), sine(n);
    for (uint32_t j = 0; j < n; ++j) {
        // Five whole cycles in n samples put all the energy into bin 5, where an amplitude of 1
        // gives n / 2 = 4096. kPi makes the product a double from the left, so 5 * j is not
        // computed as an integer.
        cosine[j] = static_cast<float>(std::cos(2 * kPi * 5 * j / n));
        sine[j] = static_cast<float>(std::sin(2 * kPi * 5 * j / n));
    }
    // A copy, because run works in place and the cosine is needed again for the spectrum call.
    std::vector<float> a = cosine;
    work.run(a, 1);
    EXPECT_NEAR(a[10], n / 2.0, 1e-2);
    EXPECT_NEAR(a[11], 0.0, 1e-2);
    a = sine;
    work.run(a, 1);
    EXPECT_NEAR(a[10], 0.0, 1e-2);
    // A sine is positive in the packed form and negative in im[5] below, since real_fft_spectrum
    // flips the sign of the imaginary part.
    EXPECT_NEAR(a[11], n / 2.0, 1e-2);

    std::unique_ptr<REAL_FFT_WORK> spectrumWork(new REAL_FFT_WORK{});
    std::vector<float> re(n), im(4097);
    ASSERT_EQ(real_fft_spectrum(cosine.data(), re.data(), im.data(), spectrumWork.get()), TLV_OK);
    EXPECT_NEAR(re[5], n / 2.0, 1e-2);
    EXPECT_NEAR(im[5], 0.0, 1e-2);
    ASSERT_EQ(real_fft_spectrum(sine.data(), re.data(), im.data(), spectrumWork.get()), TLV_OK);
    EXPECT_NEAR(re[5], 0.0, 1e-2);
    EXPECT_NEAR(im[5], -(n / 2.0), 1e-2);
}

TEST(RealFftTest, BackwardAfterForwardReturnsTheInput)
{
    Lcg lcg(77);
    // The same tables serve all sizes, which ascend, so work left by a smaller size must not spoil
    // a larger one.
    FftWork work;
    for (uint32_t n : {2u, 4u, 8u, 64u, 512u, 8192u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        std::vector<float> input(n);
        for (float &v : input)
            v = static_cast<float>(lcg.uniform(-30000, 30000));
        std::vector<float> data = input;
        work.run(data, 1);
        work.run(data, -1);
        // Forward and backward together multiply by n / 2. The error allowed is 0.06 on inputs up
        // to 30000.
        for (uint32_t j = 0; j < n; ++j)
            ASSERT_NEAR(data[j] * 2.0f / n, input[j], 2e-6 * 30000) << "at " << j;
    }
}

TEST(RealFftTest, SmallerSizeReusesTheTablesOfALargerOne)
{
    const ReferenceData reference("fft_reference.bin");
    FftWork work;
    std::vector<float> scratch(8192, 0.0f);
    // Builds the tables for 8192, the largest size these tests use, before the smaller transform
    // runs.
    real_fft_init(work.bitrev.data(), work.table.data(), scratch.data(), 8192);
    // The first two words of bitrev record how large the twiddle and cosine tables are. If the
    // smaller size rebuilt them, these words or the saved table would differ afterwards.
    const uint32_t twiddles = work.bitrev[0];
    const uint32_t cosines = work.bitrev[1];
    const std::vector<float> table = work.table;

    std::vector<float> data = referenceBlock(reference, 4096);
    work.run(data, 1);
    EXPECT_EQ(work.bitrev[0], twiddles);
    EXPECT_EQ(work.bitrev[1], cosines);
    EXPECT_EQ(work.table, table);
    // Unchanged tables are not enough: the result must also be right when a size of 4096 reads
    // tables made for 8192.
    const std::vector<double> &expected = reference["n4096/packed"];
    const double tolerance = 2e-6 * peakOf(expected);
    for (uint32_t i = 0; i < 4096; ++i)
        ASSERT_NEAR(data[i], expected[i], tolerance) << "at " << i;
}

TEST(RealFftTest, SizeThatIsNotAPowerOfTwoLeavesTheDataAlone)
{
    FftWork work;
    for (uint32_t n : {0u, 1u, 6u, 100u}) {
        // At least one element, so that n = 0 still passes a real pointer and leaves a value to
        // check.
        std::vector<float> data(std::max(n, 1u), 3.0f);
        real_fft(n, 1, data.data(), work.bitrev.data(), work.table.data());
        for (float v : data)
            EXPECT_EQ(v, 3.0f) << "n = " << n;
    }
}

} // namespace
} // namespace enginetest
