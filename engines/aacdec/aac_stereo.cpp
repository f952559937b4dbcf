/*
 * Turns the jointly coded spectra of a channel pair back into left and right, in place.
 * applyStereo walks window groups, bands and windows and gives a band to at most one tool:
 * intensity rebuilds the right band from the left, midSide replaces both by their sum and
 * difference. Both channels are addressed through the left channel's band layout, so nothing
 * happens without a common window.
 */
#include "engines/aacdec/aac_channel_tools.h"
#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_ics.h"

namespace aacdec {
namespace {

constexpr int32_t kHalfRange = 1 << 30;

// 2^(-k/4) in Q31 for k = 0..3.
const int32_t kInversePow14[4] = {0x7fffffff, 0x6ba27e65, 0x5a82799a, 0x4c1bf829};

inline int32_t clampHalfRange(int64_t v)
{
    return v >= kHalfRange ? kHalfRange - 1 : v < -kHalfRange ? -kHalfRange : static_cast<int32_t>(v);
}

void midSide(int32_t *left, int32_t *right, int width)
{
    for (int i = 0; i < width; ++i) {
        const int32_t l = left[i];
        const int32_t r = right[i];
        // Two magnitudes below 2^30 cannot overflow a sum; larger ones are halved, clamped and
        // doubled, losing the lowest bit. l = r = 2^30 gives left 2^31 - 2 and right 0.
        if (magnitude(l) >= uint32_t(kHalfRange) || magnitude(r) >= uint32_t(kHalfRange)) {
            const int64_t lh = l >> 1;
            const int64_t rh = r >> 1;
            left[i] = clampHalfRange(lh + rh) * 2;
            right[i] = clampHalfRange(lh - rh) * 2;
        } else {
            left[i] = l + r;
            right[i] = l - r;
        }
    }
}

void intensity(const int32_t *left, int32_t *right, int width, int position, bool negative)
{
    const int32_t fraction = kInversePow14[position & 3];
    // Mask and arithmetic shift split negative positions too: 5 gives 2^(-1/4) halved once, -3
    // gives 2^(-1/4) doubled once, so the gain is 2^(-position/4).
    const int shift = position >> 2;
    for (int i = 0; i < width; ++i) {
        const int32_t v = scaleByPowerOfTwo(mulQ31(left[i], fraction), shift);
        right[i] = negative ? -v : v;
    }
}

} // namespace

void applyStereo(DecoderState &state, const RateTables &rate)
{
    ChannelData &left = state.channel[0];
    ChannelData &right = state.channel[1];
    if (!state.commonWindow || (state.msMaskPresent == 0 && !right.hasIntensity))
        return;
    const IcsInfo &ics = left.ics;
    const uint16_t *offsets = bandOffsets(rate, ics);
    int window = 0;
    for (int g = 0; g < ics.groupCount; ++g) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int slot = g * kGroupStride + b;
            const int codebook = right.codebook[slot];
            const bool bandMs = state.msMaskPresent == 2 || (state.msMaskPresent == 1 && msUsed(state, g, b));
            const int width = offsets[b + 1] - offsets[b];
            for (int w = 0; w < ics.groupLength[g]; ++w) {
                const int start = (window + w) * kShortLength + offsets[b];
                if (codebook == kIntensityOutOfPhase || codebook == kIntensityInPhase) {
                    bool negative = codebook == kIntensityOutOfPhase;
                    // Only a per-band mask flips the sign; mode 2 leaves it to the codebook.
                    if (state.msMaskPresent == 1 && msUsed(state, g, b))
                        negative = !negative;
                    intensity(left.spectrum + start, right.spectrum + start, width, right.scale[slot], negative);
                } else if (bandMs && codebook < kNoiseCodebook && left.codebook[slot] < kNoiseCodebook) {
                    midSide(left.spectrum + start, right.spectrum + start, width);
                }
            }
        }
        window += ics.groupLength[g];
    }
}

} // namespace aacdec
