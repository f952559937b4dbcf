/*
 * Turns a frame's measurements into network inputs, and the network's scaled output into a rate, a
 * level and a moving average. Measurements go through correctForDistance and then normaliseInputs;
 * after the network has run, correctedRate applies the model's factor and enterHistory averages
 * the result. The interval indices and the history live in the context, so an answer can depend on
 * earlier frames.
 */
#include "engines/leakrate/lrq_rate.h"

#include <cmath>

namespace lrq {
namespace {

// 3 against a maximum of 4 gives 0.75, and 6 gives 1. A NaN fails the comparison and also gives 1.
double capped(double value, float maximum)
{
    return value <= maximum ? value / maximum : 1.0;
}

bool correctsDistance(const FrameParams &frame)
{
    // Widened to double for the comparison: 5.1f and 2.1f lie just below 5.1 and 2.1, so frames at
    // exactly those distances stay uncorrected.
    const double d = frame.distance;
    return (frame.leakType == 0 && d > 5.1) || ((frame.leakType == 1 || frame.leakType == 2) && d > 2.1);
}

// The first interval i < count with edges[i] <= value <= edges[i + 1], or `previous`.
int32_t intervalOf(const float *edges, int32_t count, float value, int32_t previous)
{
    // Both ends are inclusive and the first match wins, so a value on a shared edge belongs to the
    // lower interval: with edges 0, 2, 5 the value 2 gives 0.
    for (int32_t i = 0; i < count; ++i)
        if (edges[i] <= value && value <= edges[i + 1])
            return i;
    return previous;
}

} // namespace

CorrectedFeatures correctForDistance(const SlotHeader &slot, const FrameParams &frame, const FrameFeatures &features)
{
    if (!correctsDistance(frame))
        return {features.rms, features.meanMagnitude, frame.distance};
    const float d = frame.distance;
    const float p = frame.pressure;
    // The sums inside the logarithms and the products with p are single precision, as the
    // coefficients were fitted.
    const double rmsFactor =
        std::log(static_cast<double>(d + slot.c[1])) + slot.c[0] + static_cast<double>(p * slot.c[2]);
    const double meanFactor =
        std::log(static_cast<double>(d + slot.b[0])) + slot.c[3] + static_cast<double>(p * slot.b[1]);
    return {rmsFactor * features.rms, meanFactor * features.meanMagnitude, 0.5f};
}

void normaliseInputs(const SlotHeader &slot, const FrameParams &frame, const FrameFeatures &features,
                     const CorrectedFeatures &corrected, double inputs[kInputs])
{
    // The maxima are stored in another order than the inputs: the effective distance is maxima[0]
    // but input 2.
    inputs[0] = capped(corrected.rms, slot.maxima[1]);
    inputs[1] = capped(corrected.meanMagnitude, slot.maxima[2]);
    inputs[2] = capped(corrected.effectiveDistance, slot.maxima[0]);
    inputs[3] = capped(features.centroidHz, slot.maxima[3]);
    inputs[4] = capped(frame.pressure, slot.pressureMax);
}

double correctedRate(Context &context, const SlotHeader &slot, const FrameParams &frame, float effectiveDistance,
                     double scaledOutput)
{
    if (scaledOutput < 0.0)
        return 0.0;
    context.distanceIndex =
        intervalOf(slot.distanceEdges, slot.distanceIntervals, effectiveDistance, context.distanceIndex);
    context.pressureIndex =
        intervalOf(slot.pressureEdges, slot.pressureIntervals, frame.pressure, context.pressureIndex);
    // Distance interval 2 and pressure interval 3 pick factor 2 * 7 + 3 = 17.
    context.factor = slot.factors[context.distanceIndex * 7 + context.pressureIndex];
    return context.factor * scaledOutput;
}

int levelOf(double rate)
{
    // Written as a negation so that NaN lands in level 0. A rate on an edge belongs to the upper
    // level: 10000 gives 2.
    if (!(rate >= 5000.0))
        return 0;
    if (rate < 10000.0)
        return 1;
    if (rate < 20000.0)
        return 2;
    if (rate < 50000.0)
        return 3;
    return 4;
}

double gainedRate(const Context &context, double rate)
{
    if (!(rate >= 0.0))
        return 0.0;
    return rate * context.params.level_gains[levelOf(rate)];
}

double enterHistory(Context &context, double rate, uint16_t *slot)
{
    double *history = context.fixed->history;
    // The wrap waits for the next call: after frame 100 the slot stands at 100, and frame 101
    // marks the history full and starts again at 0.
    if (context.historySlot == TLV_LRQ_HISTORY) {
        context.historyFull = 1;
        context.historySlot = 0;
    }
    const uint16_t index = context.historySlot;
    double average;
    if (context.historyFull) {
        // The oldest rate must leave the sum before its slot is overwritten below. With a sum of
        // 1000, a new rate of 30 and an old one of 10, the average is 1020 / 100 = 10.2.
        context.movingSum = context.movingSum + rate - history[index];
        average = context.movingSum / TLV_LRQ_HISTORY;
    } else {
        context.movingSum += rate;
        average = context.movingSum / (index + 1);
    }
    history[index] = rate;
    *slot = index;
    context.historySlot = static_cast<uint16_t>(index + 1);
    return average;
}

void clearHistory(Context &context)
{
    // The stored rates can stay, since enterHistory reads a slot only once the history is full
    // again, and by then all 100 have been rewritten.
    context.historySlot = 0;
    context.historyFull = 0;
    context.movingSum = 0.0;
}

} // namespace lrq
