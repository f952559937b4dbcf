/*
 * Checks a model blob, stores it in one of three slots, and later unpacks a slot's network into
 * the working arrays. TLV_LRQ_LoadModel passes the network part through checkNetwork before it
 * writes anything, then keeps the raw bytes and a decoded header. selectModel repeats that check
 * on the stored bytes and takes the array positions from its answer. It leaves the selection
 * fields and the rate history of the context alone, so those are up to its caller.
 */
#include "engines/leakrate/lrq_model.h"

#include <cstring>

namespace lrq {
namespace {

constexpr int64_t kLayerRecords = 384;
constexpr int64_t kLayerRecordBytes = 128;
// One 128-byte block after the last record holds the layer sizes (at most 10 x 4 bytes), hence 384
// + 128. With L = 3 the records start at 384, the sizes at 768 and the weights at 896.
constexpr int64_t kSizesAndRecords = 512;

// Copies the bytes because a caller's blob need not be aligned. The value takes the host's byte
// order, so the little-endian layout needs a little-endian host.
int32_t readI32(const uint8_t *bytes, int64_t offset)
{
    int32_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

void readF32s(const uint8_t *bytes, int64_t offset, float *out, int count)
{
    std::memcpy(out, bytes + offset, sizeof(float) * static_cast<size_t>(count));
}

bool within(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

SlotHeader headerOf(const uint8_t *blob, int32_t networkBytes)
{
    SlotHeader h{};
    h.loaded = 1;
    h.networkBytes = networkBytes;
    h.distanceIntervals = readI32(blob, 8);
    h.pressureIntervals = readI32(blob, 12);
    readF32s(blob, 16, h.distanceEdges, 6);
    readF32s(blob, 40, h.pressureEdges, 8);
    readF32s(blob, 72, h.factors, 35);
    readF32s(blob, 212, h.maxima, 4);
    readF32s(blob, 228, &h.outputScale, 1);
    readF32s(blob, 232, &h.pressureMax, 1);
    readF32s(blob, 236, h.c, 4);
    readF32s(blob, 252, h.b, 2);
    return h;
}

} // namespace

int32_t checkNetwork(const uint8_t *part, int64_t bytes, NetworkShape *shape)
{
    // Covers the three counts read next. The records and sizes lie below weightOffset, so the
    // offset test further down covers them before the loop reads them.
    if (bytes < kSizesAndRecords)
        return TLV_LRQ_ERR_NULL;
    const int32_t layers = readI32(part, 0);
    const int32_t weights = readI32(part, 4);
    const int32_t biases = readI32(part, 8);
    if (!within(layers, 1, TLV_LRQ_MAX_LAYERS) || !within(weights, 0, TLV_LRQ_MAX_WEIGHTS) ||
        !within(biases, 0, TLV_LRQ_MAX_BIASES))
        return TLV_LRQ_ERR_NULL;
    const int64_t weightOffset = kSizesAndRecords + kLayerRecordBytes * layers;
    // With L = 3 and W = 100 the weights take 800 bytes, padded to 896, so the biases start at 896
    // + 896 = 1792.
    const int64_t biasOffset = weightOffset + roundUp128(8 * int64_t{weights});
    if (biasOffset + 8 * int64_t{biases} > bytes)
        return TLV_LRQ_ERR_NULL;
    int64_t weightsUsed = 0;
    int64_t biasesUsed = 0;
    const int64_t sizes = kLayerRecords + kLayerRecordBytes * layers;
    for (int32_t l = 0; l < layers; ++l) {
        const int32_t rows = readI32(part, kLayerRecords + kLayerRecordBytes * l);
        const int32_t inputs = readI32(part, kLayerRecords + kLayerRecordBytes * l + 4);
        const int32_t size = readI32(part, sizes + 4 * l);
        if (!within(rows, 0, TLV_LRQ_MAX_UNITS) || !within(inputs, 0, TLV_LRQ_MAX_UNITS) ||
            !within(size, 0, TLV_LRQ_MAX_UNITS))
            return TLV_LRQ_ERR_NULL;
        // The engine computes five inputs; a model asking for more cannot be served.
        if (l == 0 && inputs > TLV_LRQ_MAX_INPUTS)
            return TLV_LRQ_ERR_NULL;
        // runNetwork advances through the arrays by these same amounts, so totals within W and B
        // keep its reads inside the copied values.
        weightsUsed += int64_t{rows} * inputs;
        biasesUsed += size;
    }
    if (weightsUsed > weights || biasesUsed > biases)
        return TLV_LRQ_ERR_NULL;
    *shape = NetworkShape{layers, weights, biases, weightOffset, biasOffset};
    return TLV_LRQ_OK;
}

int32_t selectModel(Context &context, int leakType)
{
    const int slot = slotOf(leakType);
    const SlotHeader &header = context.fixed->headers[slot];
    if (!header.loaded)
        return TLV_LRQ_ERR_NULL;
    const uint8_t *part = context.fixed->slots[slot];
    NetworkShape shape{};
    const int32_t status = checkNetwork(part, header.networkBytes, &shape);
    if (status != TLV_LRQ_OK)
        return status;
    Network &network = context.fixed->network;
    network.layers = shape.layers;
    const int64_t sizes = kLayerRecords + kLayerRecordBytes * shape.layers;
    for (int32_t l = 0; l < shape.layers; ++l) {
        network.rows[l] = readI32(part, kLayerRecords + kLayerRecordBytes * l);
        network.inputs[l] = readI32(part, kLayerRecords + kLayerRecordBytes * l + 4);
        network.sizes[l] = readI32(part, sizes + 4 * l);
    }
    // W and B were limited to the array capacities by checkNetwork. Values of an earlier, larger
    // network may remain behind the copied ones, but this network's layers do not reach that far.
    std::memcpy(network.weights, part + shape.weightOffset, sizeof(double) * static_cast<size_t>(shape.weights));
    std::memcpy(network.biases, part + shape.biasOffset, sizeof(double) * static_cast<size_t>(shape.biases));
    return TLV_LRQ_OK;
}

} // namespace lrq

extern "C" int32_t TLV_LRQ_LoadModel(void *handle, const uint8_t *blob, int32_t size)
{
    using namespace lrq;
    if (!handle || !blob)
        return TLV_LRQ_ERR_NULL;
    if (size <= TLV_LRQ_MODEL_HEADER_BYTES)
        return TLV_LRQ_ERR_PARAM;
    const int32_t leakType = readI32(blob, 0);
    if (!within(leakType, 0, 3))
        return TLV_LRQ_ERR_PARAM;
    // D intervals need D + 1 edges and the header has room for 6 and 8. Within these limits the
    // highest factor index is 4 * 7 + 6 = 34, the last of the 35.
    if (readI32(blob, 8) > TLV_LRQ_MAX_DISTANCE_INTERVALS || readI32(blob, 12) > TLV_LRQ_MAX_PRESSURE_INTERVALS)
        return TLV_LRQ_ERR_NULL;
    const int32_t networkBytes = size - TLV_LRQ_MODEL_HEADER_BYTES;
    if (networkBytes > TLV_LRQ_MODEL_SLOT_BYTES)
        return TLV_LRQ_ERR_NULL;
    const uint8_t *part = blob + TLV_LRQ_MODEL_HEADER_BYTES;
    NetworkShape shape{};
    const int32_t status = checkNetwork(part, networkBytes, &shape);
    if (status != TLV_LRQ_OK)
        return status;

    // Only a blob that passed every check replaces what the slot held.
    Context &context = *static_cast<Context *>(handle);
    // Types 0 and 3 share slot 0, so loading one replaces the other.
    const int slot = slotOf(leakType);
    uint8_t *stored = context.fixed->slots[slot];
    std::memcpy(stored, part, static_cast<size_t>(networkBytes));
    // Clears what a longer earlier model left behind; the slot-size test above keeps this count
    // from going negative.
    std::memset(stored + networkBytes, 0, static_cast<size_t>(TLV_LRQ_MODEL_SLOT_BYTES - networkBytes));
    context.fixed->headers[slot] = headerOf(blob, networkBytes);
    return TLV_LRQ_OK;
}
