#include "engines/imaging/dcaccam_spectrum.h"

#include "engines/common/vector_clones.h"
#include "engines/imaging/dcaccam_calib.h"
#include "engines/imaging/dcaccam_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dcaccam {
namespace {

constexpr int64_t kMaxFrameCounter = 60000000;
constexpr float kSpectrumScale = 1.0f / 4096.0f;
constexpr int kLanes = static_cast<int>(REAL_FFT_LANES);

// One value of each of the eight channels that are transformed side by side.
typedef float Lanes __attribute__((vector_size(32)));
typedef int16_t Samples __attribute__((vector_size(16)));

static_assert(kLanes == 8, "a group is eight channels");

// Vectors go by reference: by value, their layout would differ between the two copies.
KELDRA_CLONE_INLINE void load(Lanes &v, const float *from)
{
    std::memcpy(&v, from, sizeof v);
}

KELDRA_CLONE_INLINE void store(float *to, const Lanes &v)
{
    std::memcpy(to, &v, sizeof v);
}

// Rows become columns: out[c][j] = in[j][c]. __builtin_shufflevector, unlike GCC's own
// __builtin_shuffle, is known to both GCC (12 on) and clang, so the fuzz build compiles this too.
KELDRA_CLONE_INLINE void transpose(const Lanes (&in)[kLanes], Lanes (&out)[kLanes])
{
    Lanes t[kLanes];
    for (int j = 0; j < kLanes; j += 2) {
        t[j] = __builtin_shufflevector(in[j], in[j + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[j + 1] = __builtin_shufflevector(in[j], in[j + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }
    Lanes u[kLanes];
    for (int j = 0; j < kLanes; j += 4) {
        u[j] = __builtin_shufflevector(t[j], t[j + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[j + 1] = __builtin_shufflevector(t[j], t[j + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[j + 2] = __builtin_shufflevector(t[j + 1], t[j + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[j + 3] = __builtin_shufflevector(t[j + 1], t[j + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }
    for (int c = 0; c < 4; ++c) {
        out[c] = __builtin_shufflevector(u[c], u[c + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        out[c + 4] = __builtin_shufflevector(u[c], u[c + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

// Groups of eight channels of the frame-interleaved block, `count` of them from channel `first`
// on, interleaved with the window applied (group g at lanes[8 kPoints g + 8 i + c]) in one pass
// over the frames, so that the samples of a cache line are read once for all of them; and each
// channel's sum of squares of its samples, in eight interleaved partial sums (sample i in partial
// i mod 8), added pairwise.
KELDRA_VECTOR_CLONES
void interleaveGroups(const uint8_t *pcm, int channels, int first, int count, const float *window, float *lanes,
                      float *sums)
{
    Lanes partial[kPassGroups][kLanes] = {};
    const size_t frameBytes = static_cast<size_t>(channels) * sizeof(int16_t);
    const uint8_t *start = pcm + static_cast<size_t>(first) * sizeof(int16_t);
    for (int i = 0; i < kPoints; i += kLanes) {
        for (int l = 0; l < kLanes; ++l) {
            const uint8_t *frame = start + static_cast<size_t>(i + l) * frameBytes;
            const float w = window[i + l];
            for (int g = 0; g < count; ++g) {
                Samples samples;
                std::memcpy(&samples, frame + g * sizeof samples, sizeof samples);
                const Lanes x = __builtin_convertvector(samples, Lanes);
                partial[g][l] += x * x;
                const Lanes windowed = x * w;
                store(lanes + static_cast<size_t>(g) * kLanes * kPoints + kLanes * (i + l), windowed);
            }
        }
    }
    for (int g = 0; g < count; ++g) {
        const Lanes(&p)[kLanes] = partial[g];
        const Lanes total = ((p[0] + p[1]) + (p[2] + p[3])) + ((p[4] + p[5]) + (p[6] + p[7]));
        store(sums + g * kLanes, total);
    }
}

// Each bin's power over the transformed group, added to the block's power spectrum channel by
// channel in order, with the channels' values as real_fft_spectrum unpacks them: bins 1..4095
// scaled by 2^-12 and the imaginary parts negated.
KELDRA_VECTOR_CLONES
void addGroupPower(const float *lanes, float *power)
{
    for (int k = 1; k < kLanes; ++k)
        for (int c = 0; c < kLanes; ++c) {
            const float r = lanes[kLanes * 2 * k + c] * kSpectrumScale;
            const float i = -lanes[kLanes * (2 * k + 1) + c] * kSpectrumScale;
            power[k] += r * r + i * i;
        }
    // Eight bins at a time: their powers of the eight channels, turned into eight runs of bins.
    for (int k = kLanes; k < kBins; k += kLanes) {
        Lanes powers[kLanes];
        for (int j = 0; j < kLanes; ++j) {
            Lanes real, imaginary;
            load(real, lanes + kLanes * 2 * (k + j));
            load(imaginary, lanes + kLanes * (2 * (k + j) + 1));
            const Lanes r = real * kSpectrumScale;
            const Lanes i = -imaginary * kSpectrumScale;
            powers[j] = r * r + i * i;
        }
        Lanes runs[kLanes];
        transpose(powers, runs);
        Lanes sum;
        load(sum, power + k);
        for (int c = 0; c < kLanes; ++c)
            sum += runs[c];
        store(power + k, sum);
    }
}

// The band bins of the transformed group's channels, as real_fft_spectrum unpacks them: bin 4096
// unscaled with imaginary part -0, the others scaled by 2^-12 and the imaginary parts negated.
void unpackBandBins(const DcaccamState &state, const float *lanes, int first, float (*re)[kMaxMics],
                    float (*im)[kMaxMics])
{
    for (int b = 0; b < kBands; ++b) {
        const int bin = state.bandBins[b];
        for (int c = 0; c < kLanes; ++c) {
            if (bin == kBins) {
                re[b][first + c] = lanes[kLanes + c];
                im[b][first + c] = -0.0f;
            } else {
                re[b][first + c] = lanes[kLanes * 2 * bin + c] * kSpectrumScale;
                im[b][first + c] = -lanes[kLanes * (2 * bin + 1) + c] * kSpectrumScale;
            }
        }
    }
}

} // namespace

void analyseBlock(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, float *levels)
{
    const int channels = state.channels;
    int64_t frameCount = static_cast<int64_t>(DCACCAM_CALIB(calib, frame_counter)) + 1;
    if (frameCount > kMaxFrameCounter)
        frameCount = 2 * static_cast<int64_t>(state.windowLength) + 1;
    state.frameCount = static_cast<int32_t>(frameCount);

    std::fill(levels, levels + 256, 0.0f);
    std::memset(state.powerSum, 0, sizeof(state.powerSum));
    // Eight channels are transformed side by side (channels is 64 or 136, a multiple of eight),
    // interleaved straight from the frames with the window applied, a few groups per pass. Of each
    // channel's spectrum only the band bins are kept, and its powers are added to the block's.
    for (int first = 0; first < channels; first += kPassGroups * kLanes) {
        const int count = std::min(kPassGroups, (channels - first) / kLanes);
        alignas(32) float sums[kPassGroups * kLanes];
        interleaveGroups(pcm, channels, first, count, state.window, state.scratch.fftLanes, sums);
        for (int g = 0; g < count; ++g) {
            const int group = first + g * kLanes;
            for (int c = 0; c < kLanes; ++c)
                levels[group + c] = 10.0f * std::log10(std::max(1.0f, sums[g * kLanes + c] / kPoints));
            float *lanes = state.scratch.fftLanes + static_cast<size_t>(g) * kLanes * kPoints;
            real_fft_lanes(kPoints, 1, lanes, state.fft.bitrev, state.fft.table);
            addGroupPower(lanes, state.powerSum);
            unpackBandBins(state, lanes, group, state.bandRe, state.bandIm);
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
