// The real FFT against FFTW3 in single precision, the best known peer, on what the imaging engine
// does: 64 transforms of the same size one after the other (a block of the 64-microphone array).
// For n = 256 .. 8192 it prints the time per transform of real_fft one channel at a time, of
// real_fft_lanes (eight channels side by side, on the path this processor takes), and of FFTW's
// planned batch of 64 out-of-place r2c transforms (FFTW_MEASURE), and the ratios to FFTW.
// Keldra's transforms run in place, so each batch starts by copying its input in; FFTW's batch
// reads its input where it lies. FFTW is linked into this benchmark only, never into Keldra.
#include "engines/fft/real_fft.h"
#include "support/RatioLines.h"

#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kChannels = 64;
constexpr int kRounds = 15;
constexpr uint32_t kLanes = REAL_FFT_LANES;

template <typename Fn>
double medianMicroseconds(int batchesPerRound, Fn batch)
{
    std::vector<double> rounds;
    for (int r = 0; r < kRounds; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int b = 0; b < batchesPerRound; ++b)
            batch();
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        rounds.push_back(took.count() / batchesPerRound);
    }
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

struct Row {
    double oneChannel;
    double lanes;
    double fftw;
};

Row measure(uint32_t n)
{
    const size_t values = static_cast<size_t>(n) * kChannels;
    // 64-byte aligned: what real_fft_lanes asks, and what lets FFTW use its widest code.
    float *input = static_cast<float *>(std::aligned_alloc(64, values * sizeof(float)));
    float *work = static_cast<float *>(std::aligned_alloc(64, values * sizeof(float)));
    auto *spectrum = static_cast<fftwf_complex *>(
        std::aligned_alloc(64, static_cast<size_t>(n / 2 + 1) * kChannels * sizeof(fftwf_complex)));
    std::vector<uint32_t> bitrev(REAL_FFT_WORK_WORDS, 0);
    std::vector<float> table(REAL_FFT_WORK_WORDS, 0.0f);

    const int size = static_cast<int>(n);
    fftwf_plan plan = fftwf_plan_many_dft_r2c(1, &size, kChannels, work, nullptr, 1, size, spectrum, nullptr, 1,
                                              size / 2 + 1, FFTW_MEASURE);
    for (size_t i = 0; i < values; ++i)
        input[i] = static_cast<float>((i * 7919) % 2001) - 1000.0f;
    std::memcpy(work, input, values * sizeof(float));

    const int batches = std::max(1, int(2000000 / values));
    Row row{};
    row.oneChannel = medianMicroseconds(batches, [&] {
        std::memcpy(work, input, values * sizeof(float));
        for (int c = 0; c < kChannels; ++c)
            real_fft(n, 1, work + static_cast<size_t>(c) * n, bitrev.data(), table.data());
    });
    row.lanes = medianMicroseconds(batches, [&] {
        std::memcpy(work, input, values * sizeof(float));
        for (int group = 0; group < kChannels / int(kLanes); ++group)
            real_fft_lanes(n, 1, work + static_cast<size_t>(group) * n * kLanes, bitrev.data(), table.data());
    });
    std::memcpy(work, input, values * sizeof(float));
    row.fftw = medianMicroseconds(batches, [&] { fftwf_execute(plan); });

    fftwf_destroy_plan(plan);
    std::free(spectrum);
    std::free(work);
    std::free(input);
    row.oneChannel /= kChannels;
    row.lanes /= kChannels;
    row.fftw /= kChannels;
    return row;
}

} // namespace

int main()
{
    std::printf("real FFT, forward, per transform in a batch of %d (median of %d rounds); lanes path: %s\n",
                kChannels, kRounds, real_fft_lanes_avx2() ? "AVX2" : "plain C++");
    std::printf("%6s %14s %14s %14s %10s %10s\n", "n", "one channel", "8 side by side", "FFTW3f", "1ch/FFTW",
                "8/FFTW");
    std::vector<double> ratios;
    for (uint32_t n = 256; n <= 8192; n *= 2) {
        const Row row = measure(n);
        std::printf("%6u %11.3f us %11.3f us %11.3f us %9.2fx %9.2fx\n", n, row.oneChannel, row.lanes, row.fftw,
                    row.oneChannel / row.fftw, row.lanes / row.fftw);
        ratios.push_back(row.lanes / row.fftw);
    }
    fftwf_cleanup();
    keldrabench::printRatioLine(keldrabench::format(
        "real FFT (%s, eight channels side by side) / FFTW3 single precision, n = 256 .. 8192: %.2fx .. %.2fx",
        real_fft_lanes_avx2() ? "AVX2" : "plain C++", *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end())));
    return 0;
}
