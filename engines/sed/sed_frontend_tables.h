#ifndef KELDRA_ENGINES_SED_FRONTEND_TABLES_H
#define KELDRA_ENGINES_SED_FRONTEND_TABLES_H

// Microphone subsets of the distance-dependent sub-array mean and the positions of the 64-microphone
// array, for the front-ends of the sound-event engine.

#include <cstdint>

constexpr int32_t kSedSubsetBands = 4; // distance bands: [0, 8), [8, 13), [13, 18), other

struct SED_MIC_SUBSET {
    int32_t count;
    const uint8_t *channels;
};

// The subset for an array of 64 or 136 channels and a distance band.
const SED_MIC_SUBSET &sed_mic_subset(int32_t channels, int32_t band);

constexpr int32_t kSedArrayMics = 64;
// Positions (x, y) in metres of the 64 microphones; channel 8k + j is point j of arm k.
extern const float kSedArrayGeometry[kSedArrayMics][2];

#endif
