#ifndef KELDRA_ENGINES_SED_FEAT_H
#define KELDRA_ENGINES_SED_FEAT_H

// Audio features of the sound-event engine: log filterbank energies on a mel (FBANK) or linear
// (LFBANK) scale, the log power spectrum (FFT), and the phase-resolved partial-discharge map (PRPD).
// Frames of W samples every H samples, DC removed, pre-emphasised, Hamming-windowed and
// transformed with the real FFT of the smallest power of two N >= W.

#include "engines/sed/sed_tensor.h"

constexpr int32_t kSedMaxWindow = 8192;

struct SED_FEAT_CONFIG {
    int32_t type; // SED_FEAT_TYPE
    float sampleRate;
    int32_t bits;
    int32_t window;
    int32_t hop;
    int32_t windowType; // 0 Hann, 1 Hamming, 2 Hann^0.85, 3 rectangular, 4 Blackman
    float blackman;
    float dither;
    int32_t dcRemoval;
    float preemphasis;
    int32_t samplesPerCall;
    float lowEdge;
    float highEdge; // 0 or less: the Nyquist frequency plus this value
    int32_t bins;
    int32_t energy;
    int32_t rawEnergy;
    int32_t cepstra;
    float lifter;
    int32_t mainsFreq;
    int32_t history;
    uint8_t reserved[36];
};

struct SED_FILTERBANK;
struct SED_PRPD;

struct SED_FEAT {
    SED_FEAT_CONFIG config;
    int32_t fftSize;
    int32_t maxFrames;
    int32_t historyLength;
    float levelFlag;
    SED_TENSOR *buffer; // history followed by the block, when the history flag is set
    SED_TENSOR *frame;  // one frame of N samples
    SED_TENSOR *power;  // N/2 + 1 powers of the frame
    SED_TENSOR *level;  // mean absolute sample of each frame
    SED_TENSOR *window; // W
    uint32_t *bitrev;   // FFT work words
    float *table;       // FFT cosine/sine table
    SED_FILTERBANK *banks;
    SED_PRPD *prpd;
};

// Frames and columns one block gives: {0, 0} for a configuration that cannot run.
SED_SHAPE sed_feat_out_shape(const SED_FEAT_CONFIG *config);
// Bytes sed_feat_create takes. Refuses (TLV_SED_ERR_PROCESS) windows outside 2..8192, hops <= 0 (or
// longer than the window with the history flag), unknown types and band edges or bin counts the
// filterbank cannot use.
int32_t sed_feat_mem_size(const SED_FEAT_CONFIG *config, uint64_t *bytes);
int32_t sed_feat_create(const SED_FEAT_CONFIG *config, SED_ARENA *arena, SED_FEAT **feat);
// One block (rank-1 int16 or float samples) into the feature matrix, whose rows become the block's
// frame count. Failures: 0 or TLV_SED_ERR_PROCESS.
int32_t sed_feat_process(SED_FEAT *feat, const SED_TENSOR *block, SED_TENSOR *features);
int32_t sed_feat_reset(SED_FEAT *feat);
void sed_feat_set_mains(SED_FEAT *feat, int32_t hz);

#endif
