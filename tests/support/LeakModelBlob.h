#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace keldratest {

// One layer of a leak-rate model's sigmoid network: `rows` outputs of `inputs` weights each (row
// after row), and `size` biases.
struct LeakModelLayer {
    int32_t rows = 0;
    int32_t inputs = 0;
    int32_t size = 0;
    std::vector<double> weights; // rows x inputs
    std::vector<double> biases;  // size
};

// A leak-rate model blob as the camera maker ships it: a 260-byte header of intervals, correction
// factors, maxima and coefficients, then the network part. The declared layer, weight and bias
// counts follow the layers unless a test overrides them to build a lying blob.
struct LeakModel {
    static constexpr std::size_t kHeaderBytes = 260;

    int32_t leakType = 0;
    int32_t distanceIntervals = 0;
    int32_t pressureIntervals = 0;
    std::array<float, 6> distanceEdges{};
    std::array<float, 8> pressureEdges{};
    std::array<float, 35> factors{}; // row = distance interval, column = pressure interval: i * 7 + j
    std::array<float, 4> maxima{};   // effective distance, corrected RMS, corrected mean magnitude, centroid
    float outputScale = 1.0f;
    float pressureMax = 1.0f;
    std::array<float, 4> c{};
    std::array<float, 2> b{};
    std::vector<LeakModelLayer> layers;

    int32_t declaredLayers = -1;  // -1: the number of layers
    int32_t declaredWeights = -1; // -1: the sum of rows x inputs
    int32_t declaredBiases = -1;  // -1: the sum of sizes

    std::vector<uint8_t> bytes() const;

    // Offsets, in the blob, of the network part's fields for the layers written.
    static std::size_t layerRecordOffset(int layer) { return kHeaderBytes + 384 + 128 * std::size_t(layer); }
    std::size_t sizesOffset() const { return kHeaderBytes + 384 + 128 * layers.size(); }
    std::size_t weightsOffset() const { return kHeaderBytes + 512 + 128 * layers.size(); }
};

// A plausible model for 16-bit frames at 192 kHz: 5 inputs, `hidden` sigmoid units, one output;
// three distance and four pressure intervals with factors around 1, maxima that keep the
// normalised inputs below 1, an output scale that spreads rates over the five levels. The weights
// come from `seed`.
LeakModel plausibleLeakModel(int32_t leakType, uint32_t seed, int hidden = 8);

// A network of one layer whose only output is `bias`: every frame's raw rate is scale x bias.
LeakModel constantLeakModel(int32_t leakType, double bias, float outputScale);

// Stores a little-endian i32 or f32 at `offset` of a blob.
void putI32(std::vector<uint8_t> &blob, std::size_t offset, int32_t value);
void putF32(std::vector<uint8_t> &blob, std::size_t offset, float value);

} // namespace keldratest
