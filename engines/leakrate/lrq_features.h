#ifndef KELDRA_ENGINES_LRQ_FEATURES_H
#define KELDRA_ENGINES_LRQ_FEATURES_H

#include "engines/leakrate/lrq_state.h"

namespace lrq {

// The three measurements of one frame.
struct FrameFeatures {
    double rms;           // of the time-domain signal t
    double meanMagnitude; // S / ((n/2) z) over the bins 0 .. n/2 - 1 with z non-zero bins
    double centroidHz;    // sum f M^2 / sum M^2
};

// Measures the n samples already widened into context.floats (n a power of two, at most F). With
// the band limit on, t is the inverse transform of the band's magnitudes; otherwise t is the frame.
// The transform tables must have been cleared (tablePoints) when n changed.
FrameFeatures measureFrame(Context &context, int n);

} // namespace lrq

#endif
