#ifndef KELDRA_ENGINES_SED_SIREN_H
#define KELDRA_ENGINES_SED_SIREN_H

// Siren tracker of a model named "siren": collects the blocks' detections into episodes and reports
// each episode's start, end and pattern code (1..5; 0 while an episode is open).

#include "engines/sed/sed_arena.h"

#include <cstdint>

constexpr int32_t kSedSirenEntries = 61;
constexpr int32_t kSedSirenScores = 6;

struct SED_SIREN_ENTRY {
    int32_t cls;
    float duration;
    int64_t timestamp;
};

struct SED_SIREN {
    int32_t classes;
    int32_t endOfStream;
    float blockDuration; // seconds
    int32_t count;
    SED_SIREN_ENTRY entries[kSedSirenEntries];
    int64_t blockTimestamp; // microseconds
    int64_t episodeStart;
    int64_t lastActive;
    int64_t reportStart;
    int64_t reportEnd;
    int32_t reportCode;
};

constexpr uint64_t kSedSirenBytes = 1152;

int32_t sed_siren_create(int32_t classes, SED_ARENA *arena, SED_SIREN **siren);
int32_t sed_siren_reset(SED_SIREN *siren);
// One block's smoothed scores with the score threshold. Missing tracker or scores:
// TLV_SED_ERR_NO_MEMORY.
int32_t sed_siren_update(SED_SIREN *siren, float threshold, const float *scores);
// Pattern code of the first n entries.
int32_t sed_siren_pattern(const SED_SIREN *siren, int32_t n);

#endif
