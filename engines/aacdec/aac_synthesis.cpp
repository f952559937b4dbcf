#include "engines/aacdec/aac_synthesis.h"

#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_tables.h"
#include "engines/aacdec/aac_transform.h"

namespace aacdec {
namespace {

constexpr int kHalf = kFrameLength / 2;
constexpr int kPcmFractionBits = 6;

inline const int32_t *longWindow(int shape) { return shape ? kKbdLong : kSineLong; }
inline const int32_t *shortWindow(int shape) { return shape ? kKbdShort : kSineShort; }

inline int32_t windowed(int32_t x, int32_t w) { return mulQ31(x, w); }

inline int16_t toPcm(int64_t v)
{
    v = (v + (1 << (kPcmFractionBits - 1))) >> kPcmFractionBits;
    return static_cast<int16_t>(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

// The inverse MDCT output x[0..2M) of a DCT-IV y[0..M) is y[M/2 + n] for n < M/2, -y[3M/2 - 1 - n]
// up to 3M/2 and -y[n - 3M/2] above: the block's first half (x[0..M)) and second half (x[M..2M))
// are read from y without branches by these two functions.
inline int32_t firstHalf(const int32_t *y, int points, int n)
{
    const int half = points / 2;
    return n < half ? y[half + n] : -y[3 * half - 1 - n];
}

inline int32_t secondHalf(const int32_t *y, int points, int n)
{
    const int half = points / 2;
    return n < half ? -y[half - 1 - n] : -y[n - half];
}

// The window of a long block (2048 samples) in its two halves: rising over [0, 1024) and falling
// over [1024, 2048), by window sequence; the long start and long stop blocks put 448 flat or
// zero samples on each side of a short slope.
void longWindows(int sequence, int previousShape, int shape, const int32_t *&rise, int32_t *riseBuffer,
                 const int32_t *&fall, int32_t *fallBuffer)
{
    if (sequence == kLongStop) {
        const int32_t *slope = shortWindow(previousShape);
        for (int n = 0; n < kFrameLength; ++n)
            riseBuffer[n] = n < kFlatLength ? 0 : n < kFlatLength + kShortLength ? slope[n - kFlatLength] : INT32_MAX;
        rise = riseBuffer;
    } else {
        rise = longWindow(previousShape);
    }
    if (sequence == kLongStart) {
        const int32_t *slope = shortWindow(shape);
        // fallBuffer[n] is the window at sample 2047 - n.
        for (int n = 0; n < kFrameLength; ++n)
            fallBuffer[n] = n < kFlatLength ? 0 : n < kFlatLength + kShortLength ? slope[n - kFlatLength] : INT32_MAX;
        fall = fallBuffer;
    } else {
        fall = longWindow(shape);
    }
}

void overlapLong(const ChannelData &channel, int previousShape, int32_t *overlap, int16_t *pcm, int step)
{
    const int32_t *y = channel.spectrum;
    const int32_t *rise;
    const int32_t *fall;
    int32_t riseBuffer[kFrameLength];
    int32_t fallBuffer[kFrameLength];
    longWindows(channel.ics.windowSequence, previousShape, channel.ics.windowShape, rise, riseBuffer, fall, fallBuffer);
    for (int n = 0; n < kHalf; ++n)
        pcm[n * step] = toPcm(int64_t(overlap[n]) + windowed(y[kHalf + n], rise[n]));
    for (int n = kHalf; n < kFrameLength; ++n)
        pcm[n * step] = toPcm(int64_t(overlap[n]) + windowed(-y[3 * kHalf - 1 - n], rise[n]));
    for (int n = 0; n < kHalf; ++n)
        overlap[n] = windowed(-y[kHalf - 1 - n], fall[kFrameLength - 1 - n]);
    for (int n = kHalf; n < kFrameLength; ++n)
        overlap[n] = windowed(-y[n - kHalf], fall[kFrameLength - 1 - n]);
}

// Adds the part of the eight short windows that falls into [from, from + 1024) of the block to
// target[0..1024).
void addShortWindows(const ChannelData &channel, int previousShape, int from, int32_t *target)
{
    const int shape = channel.ics.windowShape;
    const int32_t *fall = shortWindow(shape);
    for (int j = 0; j < 8; ++j) {
        const int32_t *y = channel.spectrum + j * kShortLength;
        const int32_t *rise = shortWindow(j == 0 ? previousShape : shape);
        const int start = kFlatLength + j * kShortLength - from;
        const int first = start < 0 ? -start : 0;
        const int last = start + 2 * kShortLength > kFrameLength ? kFrameLength - start : 2 * kShortLength;
        for (int m = first; m < last && m < kShortLength; ++m)
            target[start + m] = saturate32(int64_t(target[start + m]) + windowed(firstHalf(y, kShortLength, m), rise[m]));
        for (int m = first > kShortLength ? first : kShortLength; m < last; ++m)
            target[start + m] = saturate32(int64_t(target[start + m]) +
                                           windowed(secondHalf(y, kShortLength, m - kShortLength), fall[2 * kShortLength - 1 - m]));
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
    if (!state.plainPath) {
        synthesiseFast(state, channel, output, channels, pcm);
        return;
    }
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
