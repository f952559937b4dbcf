/*
 * Fills the bands coded as noise with pseudo-random coefficients, scaled to the energy held in
 * each band's scale entry. applyNoise walks groups, bands and windows, draws raw values from the
 * generator in the decoder state and passes each band to scaleNoise. In a pair with a common
 * window, channel 0 must come before channel 1, because it leaves its raw values in channel 1's
 * spectrum for bands that share their noise.
 */
#include "engines/aacdec/aac_channel_tools.h"
#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_ics.h"

namespace aacdec {
namespace {

// 2^(k/4) in Q30 for k = 0..3, the fractional part of the energy exponent.
const int32_t kPow14[4] = {0x40000000, 0x4c1bf829, 0x5a82799a, 0x6ba27e65};

inline int32_t nextNoise(uint32_t &state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<int32_t>(state) >> 16;
}

// Integer square root, rounded down, two bits of v per step: for 10, root becomes 4 and then 3.
uint64_t squareRoot(uint64_t v)
{
    uint64_t root = 0;
    for (uint64_t bit = uint64_t(1) << 62; bit; bit >>= 2) {
        if (v >= root + bit) {
            v -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
    }
    return root;
}

// Scales the raw noise values of a band to the energy 2^(energy / 2), in Q5.
void scaleNoise(int32_t *band, int width, int energy)
{
    uint64_t sum = 0;
    for (int i = 0; i < width; ++i)
        sum += static_cast<uint64_t>(static_cast<int64_t>(band[i]) * band[i]);
    // An all-zero band has no energy to scale, and its norm would be a zero divisor.
    if (!sum)
        return;
    // ratio = 2^((energy & 3) / 4) / sqrt(sum) * 2^44.
    const uint64_t norm = squareRoot(sum << 20);
    const int64_t ratio = static_cast<int64_t>((static_cast<uint64_t>(kPow14[energy & 3]) << 24) / norm);
    // value = v * 32 * 2^(energy >> 2) * ratio / 2^44.
    const int shift = 39 - (energy >> 2);
    for (int i = 0; i < width; ++i) {
        const int64_t product = band[i] * ratio;
        int64_t v;
        // Shifts of 64 or more are undefined, and from 63 on only the sign is left.
        if (shift >= 63) {
            v = product < 0 ? -1 : 0;
        } else if (shift >= 0) {
            v = product >> shift;
        } else {
            const int left = -shift > 31 ? 31 : -shift;
            // Testing against the shifted limits first keeps the multiplication from overflowing.
            v = (product > (INT64_MAX >> left) || product < (INT64_MIN >> left)) ? (product < 0 ? INT64_MIN : INT64_MAX)
                                                                                 : product * (int64_t(1) << left);
        }
        band[i] = saturate32(v);
    }
}

} // namespace

void applyNoise(DecoderState &state, const RateTables &rate, int index, int channels)
{
    ChannelData &channel = state.channel[index];
    if (!channel.hasNoise)
        return;
    const bool pair = channels == 2 && state.commonWindow;
    ChannelData *other = pair ? &state.channel[1 - index] : nullptr;
    const IcsInfo &ics = channel.ics;
    const uint16_t *offsets = bandOffsets(rate, ics);
    int window = 0;
    for (int g = 0; g < ics.groupCount; ++g) {
        for (int b = 0; b < ics.maxSfb; ++b) {
            const int slot = g * kGroupStride + b;
            if (channel.codebook[slot] != kNoiseCodebook)
                continue;
            const bool otherNoise = other && other->codebook[slot] == kNoiseCodebook;
            const bool keepCopied = index == 1 && otherNoise &&
                                    (state.msMaskPresent == 2 || (state.msMaskPresent == 1 && msUsed(state, g, b)));
            const int width = offsets[b + 1] - offsets[b];
            for (int w = 0; w < ics.groupLength[g]; ++w) {
                int32_t *band = channel.spectrum + (window + w) * kShortLength + offsets[b];
                if (!keepCopied) {
                    for (int i = 0; i < width; ++i)
                        band[i] = nextNoise(state.noiseState);
                }
                // Copied before scaling, so that channel 1 can apply its own energy to the same
                // raw values.
                if (index == 0 && otherNoise) {
                    int32_t *copy = other->spectrum + (window + w) * kShortLength + offsets[b];
                    for (int i = 0; i < width; ++i)
                        copy[i] = band[i];
                }
                scaleNoise(band, width, channel.scale[slot]);
            }
        }
        window += ics.groupLength[g];
    }
}

} // namespace aacdec
