#include "engines/aacdec/aac_synthesis.h"

#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/aac_transform.h"

#include "engines/aacdec/aac_vector_lanes.h"

#include <emmintrin.h>

#include <cstring>

namespace aacdec {
namespace {

constexpr float kQ31 = 1.0f / 2147483648.0f;
// The overlap is kept in 32 bits: the largest float below 2^31 bounds it, as saturation does.
constexpr float kLargest = 2147483520.0f;

// The rising window halves in single precision, by shape, built once. `slope` is the rising half of
// a long start or long stop block: 448 zeros, the short slope, then ones; read backward it is the
// falling half of a long start block, as the long windows are.
struct FloatWindows {
    alignas(16) float longRise[2][kFrameLength];
    alignas(16) float shortRise[2][kShortLength];
    alignas(16) float slope[2][kFrameLength];

    FloatWindows()
    {
        const int32_t *const longs[2] = {kSineLong, kKbdLong};
        const int32_t *const shorts[2] = {kSineShort, kKbdShort};
        for (int shape = 0; shape < 2; ++shape) {
            for (int n = 0; n < kFrameLength; ++n) {
                longRise[shape][n] = static_cast<float>(longs[shape][n]) * kQ31;
                slope[shape][n] = n < kFlatLength ? 0.0f
                                  : n < kFlatLength + kShortLength
                                      ? static_cast<float>(shorts[shape][n - kFlatLength]) * kQ31
                                      : 1.0f;
            }
            for (int n = 0; n < kShortLength; ++n)
                shortRise[shape][n] = static_cast<float>(shorts[shape][n]) * kQ31;
        }
    }
};

const FloatWindows &windows()
{
    static const FloatWindows built;
    return built;
}

// Adds the windowed inverse MDCT of one block (DCT-IV output y of `size` values) to first[0..size)
// and second[0..size): its first half rising with `rise`, its second half falling with `fall`
// read backward (fall[size - 1 - n] is the window at sample size + n).
void addWindowed(const float *y, int size, const float *rise, const float *fall, float *first, float *second)
{
    const int half = size / 2;
    for (int n = 0; n < half; n += 4) {
        const __m128 v = _mm_mul_ps(_mm_load_ps(y + half + n), _mm_load_ps(rise + n));
        _mm_store_ps(first + n, _mm_add_ps(_mm_load_ps(first + n), v));
    }
    for (int n = half; n < size; n += 4) {
        const __m128 v = _mm_mul_ps(reversedLanes(_mm_load_ps(y + 3 * half - 4 - n)), _mm_load_ps(rise + n));
        _mm_store_ps(first + n, _mm_sub_ps(_mm_load_ps(first + n), v));
    }
    for (int n = 0; n < half; n += 4) {
        const __m128 v = reversedLanes(_mm_mul_ps(_mm_load_ps(y + half - 4 - n), _mm_load_ps(fall + size - 4 - n)));
        _mm_store_ps(second + n, _mm_sub_ps(_mm_load_ps(second + n), v));
    }
    for (int n = half; n < size; n += 4) {
        const __m128 v = _mm_mul_ps(_mm_load_ps(y + n - half), reversedLanes(_mm_load_ps(fall + size - 4 - n)));
        _mm_store_ps(second + n, _mm_sub_ps(_mm_load_ps(second + n), v));
    }
}

// PCM of the block's first half (Q6 sums, rounded and saturated to 16 bits) and the overlap of its
// second half.
void finish(const float *sums, int32_t *overlap, int16_t *pcm, int step)
{
    alignas(16) int16_t samples[kFrameLength];
    const __m128 scale = _mm_set1_ps(1.0f / 64.0f);
    for (int n = 0; n < kFrameLength; n += 8) {
        const __m128i low = _mm_cvtps_epi32(_mm_mul_ps(_mm_load_ps(sums + n), scale));
        const __m128i high = _mm_cvtps_epi32(_mm_mul_ps(_mm_load_ps(sums + n + 4), scale));
        _mm_store_si128(reinterpret_cast<__m128i *>(samples + n), _mm_packs_epi32(low, high));
    }
    if (step == 1) {
        std::memcpy(pcm, samples, sizeof(samples));
    } else {
        for (int n = 0; n < kFrameLength; ++n)
            pcm[n * step] = samples[n];
    }
    const __m128 low = _mm_set1_ps(-kLargest), high = _mm_set1_ps(kLargest);
    for (int n = 0; n < kFrameLength; n += 4) {
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_load_ps(sums + kFrameLength + n), low), high);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(overlap + n), _mm_cvtps_epi32(v));
    }
}

} // namespace

void synthesiseFast(DecoderState &state, ChannelData &channel, int output, int channels, int16_t *pcm)
{
    const FloatWindows &w = windows();
    int32_t *overlap = state.overlap[output];
    const int previousShape = state.previousWindowShape[output];
    const int shape = channel.ics.windowShape;
    const int sequence = channel.ics.windowSequence;

    // The previous overlap, then the block's windows on top; samples 1024..2047 become the overlap.
    alignas(16) float sums[2 * kFrameLength];
    for (int n = 0; n < kFrameLength; n += 4)
        _mm_store_ps(sums + n, _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(overlap + n))));
    std::memset(sums + kFrameLength, 0, kFrameLength * sizeof(float));

    alignas(16) float y[kFrameLength];
    if (sequence == kEightShort) {
        for (int j = 0; j < 8; ++j) {
            float *block = y + j * kShortLength;
            dctIvFloat(channel.spectrum + j * kShortLength, block, kShortLength);
            const float *rise = w.shortRise[j == 0 ? previousShape : shape];
            float *at = sums + kFlatLength + j * kShortLength;
            addWindowed(block, kShortLength, rise, w.shortRise[shape], at, at + kShortLength);
        }
    } else {
        dctIvFloat(channel.spectrum, y, kFrameLength);
        const float *rise = sequence == kLongStop ? w.slope[previousShape] : w.longRise[previousShape];
        const float *fall = sequence == kLongStart ? w.slope[shape] : w.longRise[shape];
        addWindowed(y, kFrameLength, rise, fall, sums, sums + kFrameLength);
    }
    finish(sums, overlap, pcm + output, channels);
    state.previousWindowShape[output] = static_cast<uint8_t>(shape);
}

} // namespace aacdec
