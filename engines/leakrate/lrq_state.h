#ifndef KELDRA_ENGINES_LRQ_STATE_H
#define KELDRA_ENGINES_LRQ_STATE_H

#include "engines/leakrate/tlv_lrq.h"

#include <cstddef>
#include <cstdint>

namespace lrq {

constexpr int kSlots = 3;
constexpr int kInputs = TLV_LRQ_MAX_INPUTS;

// The header values of one model slot, read at every frame of its leak types.
struct SlotHeader {
    int32_t loaded;
    int32_t networkBytes; // bytes of the network part held in the slot
    int32_t distanceIntervals;
    int32_t pressureIntervals;
    float distanceEdges[6];
    float pressureEdges[8];
    float factors[35]; // row = distance interval, column = pressure interval, at i * 7 + j
    float maxima[4];   // effective distance, corrected RMS, corrected mean magnitude, centroid
    float outputScale;
    float pressureMax;
    float c[4]; // distance coefficients c0..c3
    float b[2]; // distance coefficients b0, b1
};

// The selected model's network, copied out of its slot at selection.
struct Network {
    int32_t layers;
    int32_t rows[TLV_LRQ_MAX_LAYERS];   // outputs R
    int32_t inputs[TLV_LRQ_MAX_LAYERS]; // inputs V
    int32_t sizes[TLV_LRQ_MAX_LAYERS];  // biases and activations N
    double weights[TLV_LRQ_MAX_WEIGHTS];
    double biases[TLV_LRQ_MAX_BIASES];
};

// The part of the work area that does not depend on the frame length; the per-sample buffers
// follow it.
struct FixedArea {
    alignas(128) uint8_t slots[kSlots][TLV_LRQ_MODEL_SLOT_BYTES]; // network parts as loaded
    SlotHeader headers[kSlots];
    Network network;
    double history[TLV_LRQ_HISTORY]; // frame rates, sccm
    TLV_LRQ_RESULT detail;
};

constexpr int64_t kFixedBytes = 240384;
static_assert(sizeof(FixedArea) <= kFixedBytes, "the fixed part fits its share of the work area");

// Offsets of the per-sample buffers after the fixed part, each rounded up to 128 bytes.
struct WorkLayout {
    int64_t samples;   // int16 x F
    int64_t floats;    // float x F: the samples widened
    int64_t spectrum;  // float x 2F: the full spectrum, (re, im) per bin
    int64_t magnitude; // float x F
    int64_t signal;    // float x F: the time-domain signal t
    int64_t frequency; // float x (F/2 + 1)
    int64_t fftData;   // double x F
    int64_t fftTable;  // double x F/2
    int64_t fftBitrev; // uint32 x (floor(sqrt F) + 2)
    int64_t end;
};

constexpr int64_t roundUp128(int64_t bytes)
{
    return (bytes + 127) / 128 * 128;
}

constexpr int64_t floorSqrt(int64_t v)
{
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return r;
}

constexpr WorkLayout workLayout(int64_t frame)
{
    WorkLayout l{};
    l.samples = roundUp128(sizeof(FixedArea));
    l.floats = l.samples + roundUp128(2 * frame);
    l.spectrum = l.floats + roundUp128(4 * frame);
    l.magnitude = l.spectrum + roundUp128(8 * frame);
    l.signal = l.magnitude + roundUp128(4 * frame);
    l.frequency = l.signal + roundUp128(4 * frame);
    l.fftData = l.frequency + roundUp128(4 * (frame / 2 + 1));
    l.fftTable = l.fftData + roundUp128(8 * frame);
    l.fftBitrev = l.fftTable + roundUp128(8 * (frame / 2));
    l.end = l.fftBitrev + roundUp128(4 * (floorSqrt(frame) + 2));
    return l;
}

constexpr int64_t workBytes(int64_t frame)
{
    return 56 * frame + kFixedBytes;
}

// Every buffer grows linearly with F (F is a multiple of 4096), bar the square-root scratch: the
// smallest and the largest frame lengths bound all the others.
static_assert(workLayout(4096).end <= workBytes(4096), "the work area holds every buffer at F = 4096");
static_assert(workLayout(38342656).end <= workBytes(38342656), "the work area holds every buffer at the largest F");

// The context block; the handle is its address and its first fields are the parameter block.
struct alignas(128) Context {
    TLV_LRQ_PARAM_BLOCK params;
    FixedArea *fixed;
    int16_t *samples;
    float *floats;
    float *spectrum;
    float *magnitude;
    float *signal;
    float *frequency;
    double *fftData;
    double *fftTable;
    uint32_t *fftBitrev;
    int32_t tablePoints;  // the sample count the transform tables were built for; 0 = none
    int32_t selected;     // 1 while the network of selectedType is in the working arrays
    int32_t selectedType; // leak type of the last selection
    int32_t distanceIndex;
    int32_t pressureIndex;
    float factor;
    uint16_t historySlot;
    uint8_t historyFull;
    double movingSum;
    double inputs[kInputs]; // network inputs u0..u4
};

static_assert(offsetof(Context, params) == 0, "the handle points at the parameter block");
static_assert(sizeof(Context) <= TLV_LRQ_CONTEXT_BYTES, "the context fits its block");

// Slot of a leak type: 1 -> 1, 2 -> 2, 0 and 3 -> 0.
inline int slotOf(int leakType)
{
    return leakType == 1 || leakType == 2 ? leakType : 0;
}

} // namespace lrq

#endif
