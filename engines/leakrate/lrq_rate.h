#ifndef KELDRA_ENGINES_LRQ_RATE_H
#define KELDRA_ENGINES_LRQ_RATE_H

#include "engines/leakrate/lrq_features.h"

namespace lrq {

// A frame's leak type, distance and pressure as TLV_LRQ_Process received them.
struct FrameParams {
    int leakType;
    float distance;
    float pressure;
};

// The distance-corrected measurements that feed the network.
struct CorrectedFeatures {
    double rms;
    double meanMagnitude;
    float effectiveDistance;
};

// Corrects RMS and mean magnitude for distance and pressure with the coefficients of the slot:
// for type 0 beyond 5.1 m and types 1 and 2 beyond 2.1 m; otherwise (type 3 always) they pass
// unchanged and the effective distance is the distance.
CorrectedFeatures correctForDistance(const SlotHeader &slot, const FrameParams &frame, const FrameFeatures &features);

// The five network inputs, each divided by its maximum from the slot and capped at 1.
void normaliseInputs(const SlotHeader &slot, const FrameParams &frame, const FrameFeatures &features,
                     const CorrectedFeatures &corrected, double inputs[kInputs]);

// The frame's rate from the scaled network output r: 0 for r < 0 (intervals and factor kept),
// else r times the factor of the distance and pressure intervals that hold the frame; an interval
// index that finds no interval keeps its previous value.
double correctedRate(Context &context, const SlotHeader &slot, const FrameParams &frame, float effectiveDistance,
                     double scaledOutput);

// Level 0..4 of a rate (edges 5000, 10000, 20000, 50000 sccm); 0 for a negative or NaN rate.
int levelOf(double rate);

// The rate times the gain of its level; 0 for a negative or NaN rate.
double gainedRate(const Context &context, double rate);

// Enters the frame's rate into the 100-frame history and answers the moving average; *slot is
// the history slot the frame took.
double enterHistory(Context &context, double rate, uint16_t *slot);

// Empties the history (a new model selection).
void clearHistory(Context &context);

} // namespace lrq

#endif
