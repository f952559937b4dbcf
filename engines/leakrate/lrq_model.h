#ifndef KELDRA_ENGINES_LRQ_MODEL_H
#define KELDRA_ENGINES_LRQ_MODEL_H

/*
 * Model blobs of the leak-rate engine, little-endian. A 260-byte header:
 *    0 i32 leak type (0 or 3 -> slot 0, 1 -> slot 1, 2 -> slot 2)     4 not read
 *    8 i32 D, distance intervals 0..5     12 i32 P, pressure intervals 0..7
 *   16 f32[6] distance edges (m)     40 f32[8] pressure edges     72 f32[35] correction factors at i * 7 + j
 *  212 f32[4] maxima: effective distance, corrected RMS, corrected mean magnitude, centroid
 *  228 f32 output scale     232 f32 pressure maximum     236 f32[4] coefficients c0..c3     252 f32[2] b0, b1
 * then the network part (offsets from its start) for L layers, W weights and B biases:
 *    0 i32 L (1..10)     4 i32 W (0..9008)     8 i32 B (0..304)     12..383 not read
 *  384 + 128 l: layer l's record, i32 R (outputs) and i32 V (inputs), the rest not read
 *  384 + 128 L: i32[L] layer sizes N (biases and activations per layer)
 *  512 + 128 L: f64[W] weights, layer after layer, row j holding the V weights of output j, padded with
 *               zero bytes to a multiple of 128 bytes; then f64[B] biases, layer after layer.
 * R, V and N are 0..30 and the first layer has at most 5 inputs.
 */

#include "engines/leakrate/lrq_state.h"

namespace lrq {

// Where the weights and biases of a checked network part lie.
struct NetworkShape {
    int32_t layers;
    int32_t weights;
    int32_t biases;
    int64_t weightOffset;
    int64_t biasOffset;
};

// TLV_LRQ_OK when the network part of `bytes` bytes keeps every limit and its declared sizes fit
// the bytes present (then *shape tells where its arrays lie); TLV_LRQ_ERR_NULL otherwise.
int32_t checkNetwork(const uint8_t *part, int64_t bytes, NetworkShape *shape);

// Copies the network of the leak type's slot into the working arrays; TLV_LRQ_ERR_NULL when the
// slot holds no model.
int32_t selectModel(Context &context, int leakType);

} // namespace lrq

#endif
