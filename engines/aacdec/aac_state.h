#ifndef KELDRA_ENGINES_AAC_STATE_H
#define KELDRA_ENGINES_AAC_STATE_H

#include "engines/aacdec/tlv_aacdec.h"

#include <stdint.h>

namespace aacdec {

constexpr int kMaxChannels = 2;
constexpr int kFrameLength = 1024;
constexpr int kShortLength = 128;
// Long start and long stop blocks: flat or zero samples on each side of the short slope.
constexpr int kFlatLength = 448;
constexpr int kMaxGroups = 8;
// Per-band side information lies at group * kGroupStride + band: up to 15 short bands in each of
// eight groups, or up to 51 long bands in the single group of a long window.
constexpr int kGroupStride = 16;
constexpr int kMaxSectionSlots = 128;
constexpr int kMaxLongBands = 51;
constexpr int kMaxTnsFilters = 8;
constexpr int kDataStreamBytes = 512;
constexpr int kFillBytes = 269;
constexpr int kMaxPceElements = 16;

enum WindowSequence : uint8_t { kOnlyLong = 0, kLongStart = 1, kEightShort = 2, kLongStop = 3 };
enum Codebook : uint8_t { kZeroCodebook = 0, kEscapeCodebook = 11, kReservedCodebook = 12, kNoiseCodebook = 13,
                          kIntensityOutOfPhase = 14, kIntensityInPhase = 15 };
enum StreamFormat : uint8_t { kFormatUnknown = 0, kFormatAdts = 1, kFormatAdif = 2 };

struct IcsInfo {
    uint8_t windowSequence;
    uint8_t windowShape;
    uint8_t maxSfb;
    uint8_t groupCount;
    uint8_t groupLength[kMaxGroups];
};

struct TnsFilter {
    uint8_t length;    // bands
    uint8_t order;     // coefficients stored, at most the maximum order of the window type
    uint8_t direction; // 1: from the top of the region downward
    uint8_t resolution; // 3 or 4 bits
    int8_t coefficient[12]; // coded indexes, sign-extended
};

struct TnsData {
    uint8_t present;
    uint8_t filterCount[kMaxGroups]; // per window
    TnsFilter filter[kMaxTnsFilters]; // the filters of all windows, window after window
};

struct PulseData {
    uint8_t present;
    uint8_t count;
    uint8_t startBand;
    uint8_t offset[4];
    uint8_t amplitude[4];
};

// One channel of the current element.
struct ChannelData {
    IcsInfo ics;
    uint8_t globalGain;
    uint8_t hasNoise;
    uint8_t hasIntensity;
    // Per window group and band (group * kGroupStride + band): codebook and scale factor
    // (the scale factor, the noise energy or the intensity position, by codebook).
    uint8_t codebook[kMaxSectionSlots];
    int16_t scale[kMaxSectionSlots];
    PulseData pulse;
    TnsData tns;
    // Spectral coefficients in Q5 (the value times 32); eight short windows lie one after another.
    int32_t spectrum[kFrameLength];
};

struct ProgramConfig {
    uint8_t tag;
    uint8_t objectType;
    uint8_t rateIndex;
    uint8_t frontCount, sideCount, backCount, lfeCount, dataCount, couplingCount;
    uint8_t monoMixdown, stereoMixdown, matrixMixdown;
    uint8_t frontIsPair[kMaxPceElements], sideIsPair[kMaxPceElements], backIsPair[kMaxPceElements];
    uint8_t frontTag[kMaxPceElements], sideTag[kMaxPceElements], backTag[kMaxPceElements];
    uint8_t lfeTag[4], dataTag[8], couplingTag[kMaxPceElements];
};

// The decoder state, placed kStateOffset bytes into the caller's block.
struct DecoderState {
    uint8_t format;
    uint8_t rateIndex;
    uint8_t channels;
    uint8_t profile;
    uint8_t blocksLeft;    // raw data blocks left in the current ADTS frame
    uint8_t currentElement;
    uint8_t previousElement;
    uint8_t channelsFromBlock; // the ADTS channel configuration was 0
    uint8_t plainPath;     // the integer kernels instead of the vector ones (see aac_plain_path.h)
    uint32_t sampleRate;
    uint32_t noiseState;   // PNS random generator, shared by all channels
    uint8_t commonWindow;
    uint8_t msMaskPresent;
    uint8_t msUsed[kMaxGroups][(kMaxLongBands + 7) / 8]; // bit b % 8 of byte b / 8
    uint8_t previousWindowShape[kMaxChannels];
    uint16_t dataStreamLength;
    uint16_t fillLength;
    ProgramConfig program;
    uint8_t dataStream[kDataStreamBytes];
    uint8_t fill[kFillBytes];
    ChannelData channel[kMaxChannels];
    // Per output channel: the windowed second half of the previous block in Q6 (PCM times 64).
    int32_t overlap[kMaxChannels][kFrameLength];
};

// The first bytes of the caller's block: the link to the state.
struct BlockHeader {
    DecoderState *state;
};

static_assert(kMaxGroups * kGroupStride <= kMaxSectionSlots && kMaxLongBands <= kMaxSectionSlots,
              "every band has its slot");

constexpr uint32_t kStateOffset = 120;
static_assert(sizeof(BlockHeader) <= kStateOffset, "the block header lies before the state");
static_assert(kStateOffset % alignof(DecoderState) == 0, "the state is aligned within the block");
static_assert(kStateOffset + sizeof(DecoderState) <= TLV_AACDEC_MEM_SIZE, "the decoder state fits the reported size");

} // namespace aacdec

#endif
