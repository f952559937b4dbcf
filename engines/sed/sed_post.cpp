/*
 * Reduces a block of per-frame class scores to one vector and level, and averages the latest block
 * vectors in a ring. sed_post_process checks the tensor, then picks one of two averaging passes,
 * or zeros, by post->mode. The smoothing half shares no state with it: sed_smooth_update writes
 * the vector it is given into the ring and sums backwards from the newest. Both objects are sized
 * by a mem_size function and created from an arena; the ring also needs sed_smooth_reset before
 * its first update, since creation sets neither position nor contents.
 */
#include "engines/sed/sed_post.h"

#include <cstring>

namespace {

constexpr int32_t kMode2MinFrames = 20;
constexpr float kMode2Class1Threshold = 0.3f;

uint64_t vectorBytes(int32_t classes)
{
    return sed_round128(4ull * static_cast<uint64_t>(classes));
}

const float *frameRow(const SED_TENSOR *scores, int32_t t)
{
    // The stride counts floats, not bytes, and belongs to the second-last axis, which is time; a
    // leading axis stays at index 0.
    return sed_f32(scores) + static_cast<int64_t>(t) * scores->strides[scores->rank - 2];
}

void meanOverFrames(SED_POST *post, const SED_TENSOR *scores, const SED_TENSOR *levels, int32_t frames)
{
    const float inverse = 1.0f / static_cast<float>(frames);
    for (int32_t k = 0; k < post->classes; ++k) {
        float sum = 0.0f;
        for (int32_t t = 0; t < frames; ++t)
            sum += frameRow(scores, t)[k];
        post->scores[k] = sum * inverse;
    }
    post->level = 0.0f;
    // The levels are averaged over their own length, which need not equal frames; null or empty
    // levels give 0.
    if (levels && levels->dims[0] > 0) {
        float sum = 0.0f;
        for (int32_t i = 0; i < levels->dims[0]; ++i)
            sum += sed_f32(levels)[i];
        post->level = sum / static_cast<float>(levels->dims[0]);
    }
}

void meanOverActiveFrames(SED_POST *post, const SED_TENSOR *scores, const SED_TENSOR *levels, int32_t frames)
{
    int32_t count = 0;
    float level = 0.0f;
    std::memset(post->scores, 0, sizeof(float) * static_cast<size_t>(post->classes));
    for (int32_t t = 0; t < frames; ++t) {
        const float *row = frameRow(scores, t);
        // Written as a negated test so that a NaN score also counts as inactive.
        if (!(row[1] > kMode2Class1Threshold))
            continue;
        ++count;
        for (int32_t k = 0; k < post->classes; ++k)
            post->scores[k] += row[k];
        if (levels && t < levels->dims[0])
            level += sed_f32(levels)[t];
    }
    // Integer division sets the bar: 100 frames give 5, so at least 6 active ones are needed; 39
    // give 1, so 2 are. As frames is at least 20 here, a count of 0 ends in this branch and never
    // reaches the divisions below. The fallback is a full score for class 0.
    if (count <= frames / kMode2MinFrames) {
        std::memset(post->scores, 0, sizeof(float) * static_cast<size_t>(post->classes));
        post->scores[0] = 1.0f;
        post->level = 0.0f;
        return;
    }
    for (int32_t k = 0; k < post->classes; ++k)
        post->scores[k] /= static_cast<float>(count);
    post->level = levels ? level / static_cast<float>(count) : 0.0f;
}

} // namespace

uint64_t sed_post_mem_size(int32_t classes)
{
    return kSedAlign + vectorBytes(classes);
}

int32_t sed_post_create(int32_t classes, int32_t mode, SED_ARENA *arena, SED_POST **out)
{
    auto *post = static_cast<SED_POST *>(sed_arena_alloc(arena, sizeof(SED_POST)));
    auto *scores = post ? static_cast<float *>(sed_arena_alloc(arena, 4ull * static_cast<uint64_t>(classes))) : nullptr;
    if (!scores)
        return TLV_SED_ERR_NO_MEMORY;
    post->scores = scores;
    post->classes = classes;
    post->mode = mode;
    *out = post;
    return 1;
}

int32_t sed_post_process(SED_POST *post, const SED_TENSOR *scores, const SED_TENSOR *levels)
{
    if (!scores || !scores->data)
        return TLV_SED_ERR_NULL_TENSOR;
    // A refusal returns before anything is written, so the previous block's scores and level
    // remain.
    if (scores->rank < 2 || sed_inner(scores) != post->classes || scores->elemSize != 4)
        return 0;
    const int32_t frames = scores->dims[scores->rank - 2];
    if (post->mode == 1 && frames > 0) {
        meanOverFrames(post, scores, levels, frames);
    } else if (post->mode == 2) {
        if (frames < kMode2MinFrames || post->classes < 2)
            return 0;
        meanOverActiveFrames(post, scores, levels, frames);
    } else {
        // Also reached in mode 1 with no frames, which avoids dividing by zero.
        std::memset(post->scores, 0, sizeof(float) * static_cast<size_t>(post->classes));
        post->level = 0.0f;
    }
    return 1;
}

uint64_t sed_smooth_mem_size(int32_t depth, int32_t classes)
{
    return kSedAlign + sed_round128(4ull * static_cast<uint64_t>(depth) * static_cast<uint64_t>(classes)) +
           2 * vectorBytes(classes);
}

int32_t sed_smooth_create(int32_t depth, int32_t classes, SED_ARENA *arena, SED_SMOOTH **out)
{
    auto *smooth = static_cast<SED_SMOOTH *>(sed_arena_alloc(arena, sizeof(SED_SMOOTH)));
    if (!smooth || !(smooth->ring = static_cast<float *>(sed_arena_alloc(arena, 4ull * depth * classes))) ||
        !(smooth->current = static_cast<float *>(sed_arena_alloc(arena, 4ull * classes))) ||
        !(smooth->smoothed = static_cast<float *>(sed_arena_alloc(arena, 4ull * classes))))
        return TLV_SED_ERR_NO_MEMORY;
    smooth->classes = classes;
    smooth->depth = depth;
    *out = smooth;
    return 1;
}

int32_t sed_smooth_reset(SED_SMOOTH *smooth)
{
    const size_t vector = sizeof(float) * static_cast<size_t>(smooth->classes);
    std::memset(smooth->ring, 0, vector * static_cast<size_t>(smooth->depth));
    std::memset(smooth->current, 0, vector);
    std::memset(smooth->smoothed, 0, vector);
    smooth->position = 0;
    smooth->full = 0;
    return 1;
}

int32_t sed_smooth_update(SED_SMOOTH *smooth, int32_t n, const float *block)
{
    if (n < 1 || n > smooth->depth)
        return 0;
    const int32_t classes = smooth->classes;
    const size_t vector = sizeof(float) * static_cast<size_t>(classes);
    std::memcpy(smooth->ring + static_cast<int64_t>(smooth->position) * classes, block, vector);
    std::memcpy(smooth->current, block, vector);
    std::memset(smooth->smoothed, 0, vector);
    // full must be set while position still equals depth, before the modulo turns it into 0.
    ++smooth->position;
    if (!smooth->full && smooth->position == smooth->depth)
        smooth->full = 1;
    smooth->position %= smooth->depth;
    // Before the ring is full, fewer than n vectors may exist: average those written so far.
    const int32_t count = !smooth->full && smooth->position < n ? smooth->position : n;
    // Walks back from the newest vector. With depth 5, position 1 after a wrap and n 3, the slots
    // are 0, 4 and 3; adding depth keeps the dividend from going negative.
    for (int32_t v = 1; v <= count; ++v) {
        const int32_t slot = (smooth->position - v + smooth->depth) % smooth->depth;
        const float *row = smooth->ring + static_cast<int64_t>(slot) * classes;
        for (int32_t k = 0; k < classes; ++k)
            smooth->smoothed[k] += row[k];
    }
    // count is at least 1: until the ring is full, position has just been raised to 1 or more, and
    // afterwards count is n.
    const float inverse = 1.0f / static_cast<float>(count);
    for (int32_t k = 0; k < classes; ++k)
        smooth->smoothed[k] *= inverse;
    return 1;
}
