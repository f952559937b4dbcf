/*
 * Runs the TNS filters over a channel's spectrum in place. applyTns lays each window's filters
 * from the top band downward, stepUp turns a filter's reflection coefficients into direct form,
 * and filterRegion runs the recursion over the covered coefficients.
 */
#include "engines/aacdec/aac_channel_tools.h"
#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_ics.h"

namespace aacdec {
namespace {

constexpr int kLpcFractionBits = 20;

// Reflection coefficients (Q31) to direct-form coefficients (Q20) by the step-up recursion.
void stepUp(const TnsFilter &filter, int32_t *lpc)
{
    const int32_t *table = filter.resolution == 4 ? kTnsCoefficients4 : kTnsCoefficients3;
    const int bias = filter.resolution == 4 ? 8 : 4;
    // The update reads the old coefficients in mirrored order, so overwriting lpc directly would
    // mix old and new values. For order 2, k = 0.5 then -0.5 gives lpc = {0.75, -0.5}.
    int32_t previous[kTnsMaxOrderLong];
    for (int i = 0; i < filter.order; ++i) {
        const int32_t k = table[filter.coefficient[i] + bias];
        for (int j = 0; j < i; ++j)
            previous[j] = lpc[j];
        for (int j = 0; j < i; ++j)
            lpc[j] = saturate32(int64_t(previous[j]) - 2 * int64_t(mulShift32(k, previous[i - 1 - j])));
        lpc[i] = k >> (31 - kLpcFractionBits);
    }
}

// All-pole filter over data[0..count) in the given step direction, history cleared.
void filterRegion(int32_t *data, int count, int step, const int32_t *lpc, int order)
{
    int32_t history[kTnsMaxOrderLong] = {};
    for (int n = 0; n < count; ++n) {
        int32_t &x = data[step > 0 ? n : count - 1 - n];
        int64_t y = static_cast<int64_t>(x) * (int64_t(1) << kLpcFractionBits);
        // Going from the oldest output down lets one loop use history[j] before the newer value
        // moves into it.
        for (int j = order - 1; j >= 0; --j) {
            // Hostile coefficients may push the sum past 64 bits: it saturates instead.
            const int64_t term = static_cast<int64_t>(history[j]) * lpc[j];
            // An addition overflows only when both operands share a sign, so the sign of term
            // picks the limit; y already holds the wrapped sum.
            if (__builtin_add_overflow(y, term, &y))
                y = term > 0 ? INT64_MAX : INT64_MIN;
            if (j > 0)
                history[j] = history[j - 1];
        }
        const int32_t out = saturate32(y >> kLpcFractionBits);
        history[0] = out;
        x = out;
    }
}

} // namespace

void applyTns(const RateTables &rate, ChannelData &channel)
{
    const TnsData &tns = channel.tns;
    if (!tns.present)
        return;
    const IcsInfo &ics = channel.ics;
    const bool eightShort = isShort(ics);
    const int windows = eightShort ? 8 : 1;
    const uint16_t *offsets = bandOffsets(rate, ics);
    const int tnsBands = eightShort ? rate.tnsMaxBandsShort : rate.tnsMaxBandsLong;
    const int maxBand = ics.maxSfb < tnsBands ? ics.maxSfb : tnsBands;
    // Runs on across windows: filters are stored consecutively, not per window.
    int filterIndex = 0;
    for (int w = 0; w < windows; ++w) {
        int32_t *block = channel.spectrum + w * kShortLength;
        // Lengths count from the full band count; maxBand only limits the offsets. With 49 bands,
        // maxBand 40 and lengths 20 then 10, the filters cover bands 29..39 and 19..28.
        int top = bandCount(rate, ics);
        for (int f = 0; f < tns.filterCount[w]; ++f) {
            const TnsFilter &filter = tns.filter[filterIndex++];
            int bottom = top - filter.length;
            if (bottom < 0)
                bottom = 0;
            const int start = offsets[bottom < maxBand ? bottom : maxBand];
            const int end = offsets[top < maxBand ? top : maxBand];
            // Moved before the skip, because a filter of order zero still takes up its bands.
            top = bottom;
            if (!filter.order || end <= start)
                continue;
            int32_t lpc[kTnsMaxOrderLong];
            stepUp(filter, lpc);
            filterRegion(block + start, end - start, filter.direction ? -1 : 1, lpc, filter.order);
        }
    }
}

} // namespace aacdec
