#ifndef KELDRA_ENGINES_SED_ENGINE_H
#define KELDRA_ENGINES_SED_ENGINE_H

// The engine behind TLV_SED_GetMemSize, TLV_SED_Create, TLV_SED_Process and the reset command: its
// layout in the engine block and the way one block travels through front-end, features, feature
// processing, frame history, network, post-processing and score smoothing.

#include "engines/sed/sed_feat.h"
#include "engines/sed/sed_model.h"
#include "engines/sed/sed_post.h"
#include "engines/sed/sed_siren.h"

constexpr uint64_t kSedEngineRecordBytes = 256;
constexpr uint64_t kSedOptionsBytes = 128;

struct SED_OPTIONS {
    uint32_t avgBlocks;
    float threshold;
    uint32_t levelGate;
    float levelThreshold;
    float distance; // metres
    uint32_t mainsFreq;
};

struct SED_ENGINE {
    SED_FEAT *feat;
    SED_TENSOR *features;     // F: frames of one block x bins
    SED_TENSOR *history;      // H: <FrameNum> x bins, when a block has another frame count
    SED_TENSOR *netInput;     // H or F
    SED_TENSOR *levelHistory; // L, beside H
    SED_TENSOR *levelSource;  // L or the extractor's levels
    SED_NET *net;
    SED_OPTIONS *options;
    SED_POST *post;
    SED_SMOOTH *smooth;
    SED_SIREN *siren;
    SED_TENSOR *input; // view of the caller's samples
    SED_MODEL *model;
    SED_TENSOR *frontend; // B: front-end output
    float level;
    int32_t expected; // channels x samples per call
    int32_t padCount;
};

// What the engine needs of the create record.
struct SED_STREAM {
    int32_t channels;
    int32_t samplesPerCall;
};

int32_t sed_engine_mem_size(SED_MODEL *model, const SED_STREAM &stream, uint64_t *bytes);
int32_t sed_engine_create(SED_MODEL *model, const SED_STREAM &stream, SED_ARENA *arena, SED_ENGINE **engine);
// One block; the input view already points at the caller's checked and padded samples.
int32_t sed_engine_process(SED_ENGINE *engine, const TLV_SED_DIRECTION &direction);
int32_t sed_engine_reset(SED_ENGINE *engine);
// The first dims[0] 16-bit samples times 2^-15 into the destination.
int32_t sed_int16_to_float(const SED_TENSOR *input, SED_TENSOR *out);
// (x + 4.268) x 0.109433144 over the logical elements.
int32_t sed_feat_normalise(SED_TENSOR *features);

#endif
