/*
 * Evaluates the selected network layer by layer, and repeats the evaluation with slightly raised
 * inputs until the result is positive. Two 30-value buffers carry the data: x feeds a layer and y
 * collects its outputs. The array reads have no bounds checks of their own and rely on the limits
 * checkNetwork enforced.
 */
#include "engines/leakrate/lrq_network.h"

#include <cmath>

namespace lrq {
namespace {

constexpr int kUnits = TLV_LRQ_MAX_UNITS;

// Sum of the products w[k] x[k] for k < count, added to the running sum four at a time, then
// singly.
double dot(const double *w, const double *x, int count)
{
    double sum = 0.0;
    int k = 0;
    for (; k + 4 <= count; k += 4)
        sum += w[k] * x[k] + w[k + 1] * x[k + 1] + w[k + 2] * x[k + 2] + w[k + 3] * x[k + 3];
    for (; k < count; ++k)
        sum += w[k] * x[k];
    return sum;
}

} // namespace

double runNetwork(const Network &network, const double inputs[kInputs])
{
    const int inputCount = network.inputs[0];
    double x[kUnits] = {};
    double y[kUnits] = {};
    for (int k = 0; k < inputCount; ++k)
        x[k] = inputs[k];
    const int last = network.layers - 1;
    int weightOffset = 0;
    int biasOffset = 0;
    for (int l = 0; l <= last; ++l) {
        if (l == last) {
            // The last layer takes the first K outputs of the layer before it, or nothing at all.
            for (int k = 0; k < kUnits; ++k)
                x[k] = (l > 0 && k < inputCount) ? y[k] : 0.0;
        }
        const int rows = network.rows[l];
        const int width = network.inputs[l];
        const int size = network.sizes[l];
        // Cleared per layer because a layer may have more biases than rows: such a unit then
        // starts from 0 and holds its bias alone.
        for (double &v : y)
            v = 0.0;
        if (rows > 0 && width > 0)
            for (int j = 0; j < rows; ++j)
                y[j] = dot(network.weights + weightOffset + j * width, x, width);
        for (int j = 0; j < size; ++j)
            y[j] += network.biases[biasOffset + j];
        if (l < last) {
            // Only the first N units are activated; a sum of 0 becomes 0.5, while units from N on
            // pass their raw value.
            for (int j = 0; j < size; ++j)
                y[j] = 1.0 / (std::exp(-y[j]) + 1.0);
            for (int k = 0; k < kUnits; ++k)
                x[k] = y[k];
        }
        weightOffset += rows * width;
        biasOffset += size;
    }
    return y[0];
}

int32_t runNetworkUntilPositive(const Network &network, double inputs[kInputs], double *output)
{
    double o = runNetwork(network, inputs);
    for (int round = 0; o <= 0.0; ++round) {
        // Tested before raising, so the network runs at most 10001 times and u0 and u1 grow by
        // about 10 at most. The raised values stay in the caller's array.
        if (round == TLV_LRQ_MAX_NUDGES)
            return TLV_LRQ_ERR_NETWORK;
        inputs[0] += 0.001;
        inputs[1] += 0.001;
        o = runNetwork(network, inputs);
    }
    *output = o;
    return TLV_LRQ_OK;
}

} // namespace lrq
