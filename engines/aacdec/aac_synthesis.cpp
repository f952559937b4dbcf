#include "engines/aacdec/aac_synthesis.h"

#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/aac_transform.h"

namespace aacdec {
namespace {

constexpr int kHalf = kFrameLength / 2;
// Long start and long stop blocks: flat or zero samples on each side of the short slope.
constexpr int kFlatLength = 448;
constexpr int kPcmFractionBits = 6;

inline const int32_t *longWindow(int shape) { return shape ? kKbdLong : kSineLong; }
inline const int32_t *shortWindow(int shape) { return shape ? kKbdShort : kSineShort; }

// Sample n of the inverse MDCT output of length 2M from its DCT-IV y of M points.
inline int32_t imdctSample(const int32_t *y, int points, int n)
{
    const int half = points / 2;
    if (n < half)
        return y[half + n];
    if (n < 3 * half)
        return -y[3 * half - 1 - n];
    return -y[n - 3 * half];
}

inline int32_t windowed(int32_t x, int32_t w) { return mulQ31(x, w); }

inline int16_t toPcm(int64_t v)
{
    v = (v + (1 << (kPcmFractionBits - 1))) >> kPcmFractionBits;
    return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

// Window of a long block at sample n (0..2047).
int32_t longBlockWindow(int sequence, int previousShape, int shape, int n)
{
    if (n < kFrameLength) {
        if (sequence != kLongStop)
            return longWindow(previousShape)[n];
        if (n < kFlatLength)
            return 0;
        if (n < kFlatLength + kShortLength)
            return shortWindow(previousShape)[n - kFlatLength];
        return INT32_MAX;
    }
    if (sequence != kLongStart)
        return longWindow(shape)[2 * kFrameLength - 1 - n];
    if (n < kFrameLength + kFlatLength)
        return INT32_MAX;
    if (n < kFrameLength + kFlatLength + kShortLength)
        return shortWindow(shape)[kFrameLength + kFlatLength + kShortLength - 1 - n];
    return 0;
}

void overlapLong(const ChannelData &channel, int previousShape, int32_t *overlap, int16_t *pcm, int step)
{
    const int32_t *y = channel.spectrum;
    const int sequence = channel.ics.windowSequence;
    const int shape = channel.ics.windowShape;
    if (sequence == kOnlyLong) {
        const int32_t *rise = longWindow(previousShape);
        const int32_t *fall = longWindow(shape);
        for (int n = 0; n < kFrameLength; ++n)
            pcm[n * step] = toPcm(int64_t(overlap[n]) + windowed(imdctSample(y, kFrameLength, n), rise[n]));
        for (int n = 0; n < kFrameLength; ++n)
            overlap[n] = windowed(imdctSample(y, kFrameLength, kFrameLength + n), fall[kFrameLength - 1 - n]);
        return;
    }
    for (int n = 0; n < kFrameLength; ++n) {
        const int32_t w = longBlockWindow(sequence, previousShape, shape, n);
        pcm[n * step] = toPcm(int64_t(overlap[n]) + windowed(imdctSample(y, kFrameLength, n), w));
    }
    for (int n = 0; n < kFrameLength; ++n) {
        const int32_t w = longBlockWindow(sequence, previousShape, shape, kFrameLength + n);
        overlap[n] = windowed(imdctSample(y, kFrameLength, kFrameLength + n), w);
    }
}

// Adds the part of the eight short windows that falls into [from, from + 1024) of the block to
// target[0..1024).
void addShortWindows(const ChannelData &channel, int previousShape, int from, int32_t *target)
{
    const int shape = channel.ics.windowShape;
    for (int j = 0; j < 8; ++j) {
        const int32_t *y = channel.spectrum + j * kShortLength;
        const int32_t *rise = shortWindow(j == 0 ? previousShape : shape);
        const int32_t *fall = shortWindow(shape);
        const int start = kFlatLength + j * kShortLength;
        for (int m = 0; m < 2 * kShortLength; ++m) {
            const int n = start + m - from;
            if (n < 0 || n >= kFrameLength)
                continue;
            const int32_t w = m < kShortLength ? rise[m] : fall[2 * kShortLength - 1 - m];
            target[n] = saturate32(int64_t(target[n]) + windowed(imdctSample(y, kShortLength, m), w));
        }
    }
}

void overlapShort(const ChannelData &channel, int previousShape, int32_t *overlap, int16_t *pcm, int step)
{
    addShortWindows(channel, previousShape, 0, overlap);
    for (int n = 0; n < kFrameLength; ++n) {
        pcm[n * step] = toPcm(overlap[n]);
        overlap[n] = 0;
    }
    addShortWindows(channel, previousShape, kFrameLength, overlap);
}

} // namespace

void synthesise(DecoderState &state, ChannelData &channel, int output, int channels, int16_t *pcm)
{
    if (channel.ics.windowSequence == kEightShort) {
        for (int j = 0; j < 8; ++j)
            dctIv(channel.spectrum + j * kShortLength, kShortLength);
    } else {
        dctIv(channel.spectrum, kFrameLength);
    }
    int32_t *overlap = state.overlap[output];
    const int previousShape = state.previousWindowShape[output];
    if (channel.ics.windowSequence == kEightShort)
        overlapShort(channel, previousShape, overlap, pcm + output, channels);
    else
        overlapLong(channel, previousShape, overlap, pcm + output, channels);
    state.previousWindowShape[output] = channel.ics.windowShape;
}

} // namespace aacdec
