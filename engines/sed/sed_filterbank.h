#ifndef KELDRA_ENGINES_SED_FILTERBANK_H
#define KELDRA_ENGINES_SED_FILTERBANK_H

// Triangular filterbanks over the power spectrum, spaced evenly on the mel scale (FBANK) or in Hz
// (LFBANK).

#include "engines/sed/sed_arena.h"

#include <cstdint>

struct SED_FILTER {
    int32_t first; // first FFT bin
    int32_t count; // weights
    float *weights;
};

struct SED_FILTERBANK {
    int32_t count;
    SED_FILTER *filters;
};

struct SED_BANK_SPEC {
    bool mel;
    int32_t bins;
    float sampleRate;
    int32_t fftSize;
    float lowEdge;
    float highEdge;
};

// Bytes sed_filterbank_create takes; 0 (refused) for fewer than 3 bins, an odd transform size or band
// edges outside 0 <= low < high <= Nyquist. A filter that covers no bin, the first ones included, is
// built with first bin 0 and the weights 0 and the one bin 1 last received below it (0 if none).
int32_t sed_filterbank_mem_size(const SED_BANK_SPEC &spec, uint64_t *bytes);
int32_t sed_filterbank_create(const SED_BANK_SPEC &spec, SED_ARENA *arena, SED_FILTERBANK **bank);
// out[j] = ln(max(sum of filter j's weights times the powers, 2^-23)).
void sed_filterbank_apply(const SED_FILTERBANK *bank, const float *power, float *out);

#endif
