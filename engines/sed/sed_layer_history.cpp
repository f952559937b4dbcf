/*
 * Keeps past frames in a fixed matrix whose first `count` rows are in use, oldest first. A block
 * goes through sed_history_take_block, the layer reads its windows, and sed_history_drop then
 * moves the rows still needed back to row 0. Nothing grows after creation: an append that does not
 * fit returns 0 and leaves rows and count alone.
 */
#include "engines/sed/sed_layer_history.h"

#include <cstring>

uint64_t sed_history_bytes(int32_t capacity, int32_t width)
{
    return kSedAlign + sed_tensor_mem_size(sed_shape(capacity, width), 4, true);
}

// *out is set only when the matrix exists too. The count is not set here, and the memory-filter
// layer sets it in its create.
int32_t sed_history_create(SED_ARENA *arena, int32_t capacity, int32_t width, SED_HISTORY **out)
{
    auto *h = static_cast<SED_HISTORY *>(sed_arena_alloc(arena, sizeof(SED_HISTORY)));
    if (!h)
        return TLV_SED_ERR_NO_MEMORY;
    const int32_t status = sed_tensor_create(arena, sed_shape(capacity, width), 4, true, &h->frames);
    if (status == 1)
        *out = h;
    return status;
}

int32_t sed_history_restart(SED_HISTORY *h, int32_t left, bool repeatFirst, const SED_TENSOR *x)
{
    // Cleared before the capacity test, so a failed restart leaves an empty history.
    h->count = 0;
    if (left > h->frames->dims[0])
        return 0;
    const size_t bytes = sizeof(float) * static_cast<size_t>(h->frames->dims[1]);
    for (int32_t r = 0; r < left; ++r) {
        float *row = sed_f32(h->frames) + static_cast<int64_t>(r) * h->frames->strides[0];
        // An empty block has no first frame to copy, so its left context is zeros even with
        // repeatFirst.
        if (repeatFirst && x->dims[1] > 0)
            std::memcpy(row, sed_row_f32(x, 0), bytes);
        else
            std::memset(row, 0, bytes);
    }
    h->count = left;
    return 1;
}

int32_t sed_history_append(SED_HISTORY *h, const SED_TENSOR *x)
{
    const int32_t n = x->dims[1];
    // Comparing with the free rows avoids the sum count + n, which could overflow.
    if (x->rank != 3 || x->dims[0] != 1 || sed_inner(x) != h->frames->dims[1] || n > h->frames->dims[0] - h->count)
        return 0;
    const size_t bytes = sizeof(float) * static_cast<size_t>(h->frames->dims[1]);
    for (int32_t t = 0; t < n; ++t)
        std::memcpy(sed_f32(h->frames) + static_cast<int64_t>(h->count + t) * h->frames->strides[0],
                    sed_row_f32(x, t), bytes);
    h->count += n;
    return 1;
}

int32_t sed_history_append_zeros(SED_HISTORY *h, int32_t n)
{
    if (n > h->frames->dims[0] - h->count)
        return 0;
    const size_t bytes = sizeof(float) * static_cast<size_t>(h->frames->dims[1]);
    for (int32_t t = 0; t < n; ++t)
        std::memset(sed_f32(h->frames) + static_cast<int64_t>(h->count + t) * h->frames->strides[0], 0, bytes);
    h->count += n;
    return 1;
}

int32_t sed_history_append_row(SED_HISTORY *h, const float *row)
{
    if (h->count >= h->frames->dims[0])
        return 0;
    std::memcpy(sed_f32(h->frames) + static_cast<int64_t>(h->count) * h->frames->strides[0], row,
                sizeof(float) * static_cast<size_t>(h->frames->dims[1]));
    ++h->count;
    return 1;
}

void sed_history_drop(SED_HISTORY *h, int32_t n)
{
    // With 10 rows and n = 7, rows 7 to 9 move to 0 to 2. An n at or past the count keeps nothing.
    const int32_t keep = n >= h->count ? 0 : h->count - n;
    sed_tensor_move_rows(h->frames, h->count - keep, 0, keep);
    h->count = keep;
}

int32_t sed_history_take_block(SED_HISTORY *h, const int32_t *flags, int32_t left, int32_t right, bool repeatFirst,
                               const SED_TENSOR *x)
{
    int32_t status = 1;
    // Restart has to come before the append because it resets the count. Left 18, a block of 100
    // and right 3 make 121 rows when the block is both first and last.
    if (flags[kSedFirstBlock] && (status = sed_history_restart(h, left, repeatFirst, x)) != 1)
        return status;
    if ((status = sed_history_append(h, x)) != 1)
        return status;
    return flags[kSedLastBlock] && right > 0 ? sed_history_append_zeros(h, right) : 1;
}

int32_t sed_history_check_input(const SED_LAYER *layer, const SED_BLOB *blob, int32_t width)
{
    int32_t status = sed_layer_check_rank(blob, 3);
    if (status == 1)
        status = sed_layer_check_width(blob, width);
    return status == 1 && (blob->dims[0] != 1 || sed_layer_same_blob(layer)) ? TLV_SED_ERR_SHAPE : status;
}

int32_t sed_history_rows(const SED_LAYER *layer, int32_t frames)
{
    // Room for the worst case: a span of 21 kept from before, a block of 100 and 3 closing zero
    // frames need 124 rows.
    return layer->contextSpan + layer->rightContext + frames;
}
