#ifndef KELDRA_ENGINES_LRQ_NETWORK_H
#define KELDRA_ENGINES_LRQ_NETWORK_H

#include "engines/leakrate/lrq_state.h"

namespace lrq {

// The selected sigmoid network on the five inputs u0..u4; answers its first output. Every layer
// but the last applies the logistic function to its N outputs and passes all 30 values on; the
// last layer sees only the first K values of the layer before it (zeros in a one-layer network),
// where K is the first layer's input count, and applies no activation.
double runNetwork(const Network &network, const double inputs[kInputs]);

// Runs the network and, while its output is at or below zero, raises u0 and u1 by 0.001 and runs
// it again, at most TLV_LRQ_MAX_NUDGES times (a NaN output ends the loop). Answers TLV_LRQ_OK with
// *output set, or TLV_LRQ_ERR_NETWORK when the bound is reached.
int32_t runNetworkUntilPositive(const Network &network, double inputs[kInputs], double *output);

} // namespace lrq

#endif
