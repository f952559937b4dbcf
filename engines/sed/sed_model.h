#ifndef KELDRA_ENGINES_SED_MODEL_H
#define KELDRA_ENGINES_SED_MODEL_H

// The model record and the two passes over a model image: the size-only pass and the parse.

#include "engines/sed/sed_net.h"

constexpr uint64_t kSedModelRecordBytes = 256;
constexpr int kSedModelNameBytes = 128;

enum SED_FEAT_TYPE : int32_t {
    SED_FEAT_MFCC = 0,
    SED_FEAT_FBANK = 1,
    SED_FEAT_LFBANK = 2,
    SED_FEAT_FFT = 3,
    SED_FEAT_PRPD = 4,
};

struct SED_MODEL {
    uint64_t reserved0;
    uint64_t reserved1;
    SED_NET_GRAPH *net; // null when the model has no network
    char name[kSedModelNameBytes];
    int32_t modelType;
    int32_t procSize;
    int32_t frameNum;
    int32_t bins;
    int32_t eventNum;
    int32_t featType;
    int32_t window;
    int32_t hop;
    float lowEdge;
    float highEdge;
    int32_t featBins;
    int32_t featUnused;
    int32_t sampleRate;
    int32_t bits;
    int32_t history;
    int32_t transpose;
    int32_t featProcess;
    int32_t bfType;
    uint8_t reserved2[16];
    int32_t netOutProcess;
};

// Model memory of the image: the network section plus the record's 256 bytes.
int32_t sed_model_size(const uint8_t *image, uint32_t length, uint32_t modelCount, uint64_t *bytes);
// Parses the image into the arena; the model keeps copies of everything it needs.
int32_t sed_model_parse(const uint8_t *image, uint32_t length, uint32_t modelCount, SED_ARENA *arena,
                        SED_MODEL **model);
bool sed_model_is_siren(const SED_MODEL *model);

#endif
