#ifndef KELDRA_ENGINES_SED_PRPD_H
#define KELDRA_ENGINES_SED_PRPD_H

// Phase-resolved partial-discharge map: a one-second block band-passed by FFT filtering, its pulses
// placed by their phase within the mains cycle and their normalised amplitude on a 360 x 128 grid.

#include "engines/sed/sed_feat.h"

constexpr int32_t kSedPrpdPhases = 360;
constexpr int32_t kSedPrpdAmplitudes = 128;
constexpr int32_t kSedPrpdWindow = 4096;

// One-second blocks (samples per call = sample rate), W = 4096, 0 < hop <= W, mains 20..300 Hz
// at most a tenth of the rate, band edges inside the spectrum.
bool sed_prpd_supported(const SED_FEAT_CONFIG *config);
int32_t sed_prpd_mem_size(const SED_FEAT_CONFIG *config, uint64_t *bytes);
int32_t sed_prpd_create(const SED_FEAT_CONFIG *config, SED_ARENA *arena, SED_PRPD **prpd);
// The block's map into the 360 x 128 feature matrix.
int32_t sed_prpd_process(SED_PRPD *prpd, const SED_FEAT_CONFIG *config, const SED_TENSOR *block, SED_TENSOR *map);

#endif
