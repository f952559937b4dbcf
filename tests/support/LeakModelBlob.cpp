/*
 * Builds leak-rate models and serialises them to bytes. Two functions fill a LeakModel, one with
 * seeded pseudo-random layers and one with fixed numbers; bytes() then lays out header, network
 * counts, layer records, sizes, padded weights and biases, in that order. Every value passes
 * through put, which copies it in the host's byte order, so the blob is little-endian on a
 * little-endian host.
 */
#include "support/LeakModelBlob.h"

#include <cmath>
#include <cstring>

namespace keldratest {
namespace {

template <typename T>
void put(std::vector<uint8_t> &blob, std::size_t offset, T value)
{
    // A write past the end grows the blob with zeros, so an offset equal to the size appends.
    if (blob.size() < offset + sizeof value)
        blob.resize(offset + sizeof value);
    // Offsets need not be aligned for T: with one layer the first double lands at 900, no multiple
    // of 8.
    std::memcpy(blob.data() + offset, &value, sizeof value);
}

template <typename T, std::size_t N>
void putArray(std::vector<uint8_t> &blob, std::size_t offset, const std::array<T, N> &values)
{
    for (std::size_t i = 0; i < N; ++i)
        put(blob, offset + i * sizeof(T), values[i]);
}

// Weights in -1..1 from a small linear congruential generator.
class WeightSource
{
public:
    explicit WeightSource(uint32_t seed) : state_(seed) {}
    double next()
    {
        // Unsigned arithmetic wraps modulo 2^32, so a seed yields the same sequence on every host.
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^23 give 0 up to just under 2; less 1, the result includes
        // -1 but never reaches 1.
        return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
    }

private:
    uint32_t state_;
};

LeakModelLayer layer(int rows, int inputs, WeightSource &source, double scale)
{
    LeakModelLayer l;
    l.rows = rows;
    l.inputs = inputs;
    l.size = rows;
    // Weights are drawn before biases from the shared source; another order would change every
    // model built from a given seed.
    for (int i = 0; i < rows * inputs; ++i)
        l.weights.push_back(scale * source.next());
    for (int j = 0; j < rows; ++j)
        l.biases.push_back(0.5 * source.next());
    return l;
}

} // namespace

std::vector<uint8_t> LeakModel::bytes() const
{
    // Bytes 4 to 7 are not written and stay zero. The last field ends at 252 + 2 * 4 = 260,
    // exactly the header size.
    std::vector<uint8_t> blob(kHeaderBytes, 0);
    put(blob, 0, leakType);
    put(blob, 8, distanceIntervals);
    put(blob, 12, pressureIntervals);
    putArray(blob, 16, distanceEdges);
    putArray(blob, 40, pressureEdges);
    putArray(blob, 72, factors);
    putArray(blob, 212, maxima);
    put(blob, 228, outputScale);
    put(blob, 232, pressureMax);
    putArray(blob, 236, c);
    putArray(blob, 252, b);

    int32_t weightCount = 0;
    int32_t biasCount = 0;
    for (const LeakModelLayer &l : layers) {
        weightCount += static_cast<int32_t>(l.weights.size());
        biasCount += static_cast<int32_t>(l.biases.size());
    }
    const std::size_t net = kHeaderBytes;
    // The weights are appended at the blob's end, so it must first reach exactly their offset: 260
    // + 512 + 128 = 900 for one layer.
    blob.resize(weightsOffset(), 0);
    // An override changes only the number stored here; the layout below still follows the real
    // layers.
    put(blob, net, declaredLayers >= 0 ? declaredLayers : static_cast<int32_t>(layers.size()));
    put(blob, net + 4, declaredWeights >= 0 ? declaredWeights : weightCount);
    put(blob, net + 8, declaredBiases >= 0 ? declaredBiases : biasCount);
    for (std::size_t l = 0; l < layers.size(); ++l) {
        put(blob, layerRecordOffset(int(l)), layers[l].rows);
        put(blob, layerRecordOffset(int(l)) + 4, layers[l].inputs);
        put(blob, sizesOffset() + 4 * l, layers[l].size);
    }
    for (const LeakModelLayer &l : layers)
        for (double w : l.weights)
            put(blob, blob.size(), w);
    // Zeros fill the weight block up to a multiple of 128 bytes before the biases: 5 weights take
    // 40 bytes and become 128.
    blob.resize(weightsOffset() + (8 * std::size_t(weightCount) + 127) / 128 * 128, 0);
    for (const LeakModelLayer &l : layers)
        for (double bias : l.biases)
            put(blob, blob.size(), bias);
    return blob;
}

LeakModel plausibleLeakModel(int32_t leakType, uint32_t seed, int hidden)
{
    LeakModel model;
    model.leakType = leakType;
    model.distanceIntervals = 3;
    model.pressureIntervals = 4;
    model.distanceEdges = {0.3f, 2.0f, 6.0f, 150.0f, 0.0f, 0.0f};
    model.pressureEdges = {5.0f, 100.0f, 400.0f, 1000.0f, 2000.0f, 0.0f, 0.0f, 0.0f};
    // Within the three by four intervals in use the factors run from 0.8 to 0.8 + 0.05 * (2 + 2 *
    // 3) = 1.2.
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 7; ++j)
            model.factors[std::size_t(i * 7 + j)] = 0.8f + 0.05f * static_cast<float>(i + 2 * j);
    model.maxima = {150.0f, 30000.0f, 400.0f, 96000.0f};
    model.outputScale = 20000.0f;
    model.pressureMax = 2000.0f;
    model.c = {0.5f, 1.0f, 0.0004f, 0.3f};
    model.b = {1.5f, 0.0002f};
    WeightSource source(seed);
    model.layers.push_back(layer(hidden, 5, source, 2.0));
    // Non-negative output weights and a positive bias keep the output positive.
    model.layers.push_back(layer(1, 5, source, 1.0));
    for (double &w : model.layers.back().weights)
        w = std::fabs(w);
    model.layers.back().biases[0] = 0.05;
    return model;
}

LeakModel constantLeakModel(int32_t leakType, double bias, float outputScale)
{
    LeakModel model;
    model.leakType = leakType;
    model.maxima = {150.0f, 30000.0f, 400.0f, 96000.0f};
    model.outputScale = outputScale;
    model.pressureMax = 2000.0f;
    model.factors[0] = 1.0f;
    LeakModelLayer only;
    only.rows = 1;
    only.inputs = 5;
    only.size = 1;
    only.weights = {1.0, 1.0, 1.0, 1.0, 1.0};
    only.biases = {bias};
    model.layers.push_back(only);
    return model;
}

void putI32(std::vector<uint8_t> &blob, std::size_t offset, int32_t value)
{
    put(blob, offset, value);
}

void putF32(std::vector<uint8_t> &blob, std::size_t offset, float value)
{
    put(blob, offset, value);
}

} // namespace keldratest
