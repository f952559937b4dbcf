#ifndef KELDRA_ENGINES_SED_POST_H
#define KELDRA_ENGINES_SED_POST_H

// From the network's per-frame class scores to one score vector and level per block
// (<NetOutProcess>), and the mean of the last N block vectors (the score smoothing ring).

#include "engines/sed/sed_tensor.h"

constexpr int32_t kSedSmoothDepth = 5;

struct SED_POST {
    float *scores;
    int32_t classes;
    int32_t mode; // 1 mean over frames, 2 mean over frames with class 1 above 0.3, other: zeros
    float level;
};

struct SED_SMOOTH {
    float *ring; // depth x classes
    float *current;
    float *smoothed;
    int32_t classes;
    int32_t position;
    int32_t depth;
    int32_t full;
};

uint64_t sed_post_mem_size(int32_t classes);
int32_t sed_post_create(int32_t classes, int32_t mode, SED_ARENA *arena, SED_POST **post);
// `scores` is {1, frames, classes}; `levels` one level per frame or null. 0 when the classes differ
// or mode 2 has fewer than 20 frames.
int32_t sed_post_process(SED_POST *post, const SED_TENSOR *scores, const SED_TENSOR *levels);

uint64_t sed_smooth_mem_size(int32_t depth, int32_t classes);
int32_t sed_smooth_create(int32_t depth, int32_t classes, SED_ARENA *arena, SED_SMOOTH **smooth);
int32_t sed_smooth_reset(SED_SMOOTH *smooth);
// Adds the block vector and averages the last n (1..5; else 0) vectors into `smoothed`.
int32_t sed_smooth_update(SED_SMOOTH *smooth, int32_t n, const float *block);

#endif
