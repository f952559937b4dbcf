#include "engines/imaging/dcaccam_spectrum.h"

#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dcaccam {
namespace {

constexpr int64_t kMaxFrameCounter = 60000000;
constexpr float kSpectrumScale = 1.0f / 4096.0f;

// Sum of the squares of one channel's 8192 samples, in eight interleaved partial sums.
float sumOfSquares(const float *x)
{
    float lanes[8] = {};
    for (int i = 0; i < kPoints; i += 8)
        for (int l = 0; l < 8; ++l)
            lanes[l] += x[i + l] * x[i + l];
    return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

} // namespace

void analyseBlock(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, float *levels)
{
    const int channels = state.channels;
    int64_t frameCount = static_cast<int64_t>(DCACCAM_CALIB(calib, frame_counter)) + 1;
    if (frameCount > kMaxFrameCounter)
        frameCount = 2 * static_cast<int64_t>(state.windowLength) + 1;
    state.frameCount = static_cast<int32_t>(frameCount);

    // Frames are split into channels a tile at a time, so that each channel row is written in
    // whole cache lines rather than one sample per row per frame.
    constexpr int kTile = 64;
    int16_t tile[kTile * kMaxMics];
    const size_t frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
    for (int start = 0; start < kPoints; start += kTile) {
        std::memcpy(tile, pcm + start * frameBytes, kTile * frameBytes);
        for (int j = 0; j < channels; ++j) {
            float *row = state.scratch.frames[j] + start;
            for (int i = 0; i < kTile; ++i)
                row[i] = tile[i * channels + j];
        }
    }

    std::fill(levels, levels + 256, 0.0f);
    std::memset(state.powerSum, 0, sizeof(state.powerSum));
    // Eight channels are transformed side by side (channels is 64 or 136, a multiple of eight): the
    // window is applied as they are interleaved, and each channel's spectrum is unpacked into its
    // rows as real_fft_spectrum would, so the results are those of one channel at a time.
    constexpr int kLanes = static_cast<int>(REAL_FFT_LANES);
    float *__restrict lanes = state.scratch.fftLanes;
    float *__restrict power = state.powerSum;
    for (int first = 0; first < channels; first += kLanes) {
        float *rows[kLanes];
        for (int c = 0; c < kLanes; ++c) {
            rows[c] = state.scratch.frames[first + c];
            levels[first + c] = 10.0f * std::log10(std::max(1.0f, sumOfSquares(rows[c]) / kPoints));
        }
        for (int i = 0; i < kPoints; ++i)
            for (int c = 0; c < kLanes; ++c)
                lanes[kLanes * i + c] = rows[c][i] * state.window[i];
        real_fft_lanes(kPoints, 1, lanes, state.fft.bitrev, state.fft.table);
        for (int c = 0; c < kLanes; ++c) {
            float *__restrict re = rows[c];
            float *__restrict im = state.scratch.imag[first + c];
            re[0] = lanes[c];
            im[0] = -0.0f;
            re[kBins] = lanes[kLanes + c];
            im[kBins] = -0.0f;
            for (int k = 1; k < kBins; ++k) {
                re[k] = lanes[kLanes * 2 * k + c] * kSpectrumScale;
                im[k] = -lanes[kLanes * (2 * k + 1) + c] * kSpectrumScale;
                power[k] += re[k] * re[k] + im[k] * im[k];
            }
        }
    }

    const float arrayGain = channels == 64 ? 18.0618f : 21.335388f;
    const float *correction = correctionFor(channels);
    state.spectrum[0] = 0.0f;
    for (int k = 1; k < kBins; ++k) {
        const float v = 10.0f * std::log10(state.powerSum[k] + 1e-6f) - arrayGain - correction[k] - state.spectrumOffset;
        state.spectrum[k] = v < 0.0f ? 0.0f : v;
    }
}

} // namespace dcaccam
