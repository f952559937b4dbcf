#ifndef KELDRA_ENGINES_SED_LAYER_HISTORY_H
#define KELDRA_ENGINES_SED_LAYER_HISTORY_H

// The frames a time-context kind keeps from block to block: a padded float matrix of `capacity`
// rows and the count of rows in use. Kinds with a history work on a batch of one, the only batch the
// engine binds.

#include "engines/sed/sed_layer.h"

struct SED_HISTORY {
    SED_TENSOR *frames;
    int32_t count;
};

// Bytes sed_history_create takes for `capacity` rows of `width`.
uint64_t sed_history_bytes(int32_t capacity, int32_t width);
int32_t sed_history_create(SED_ARENA *arena, int32_t capacity, int32_t width, SED_HISTORY **history);
// `left` rows of zeros, or of copies of x's first frame when `repeatFirst` and x has one.
int32_t sed_history_restart(SED_HISTORY *h, int32_t left, bool repeatFirst, const SED_TENSOR *x);
// Appends x's frames (rank 3, batch 1, the history's width); 0 when they do not fit.
int32_t sed_history_append(SED_HISTORY *h, const SED_TENSOR *x);
int32_t sed_history_append_zeros(SED_HISTORY *h, int32_t n);
// Appends one frame of the history's width; 0 when it does not fit.
int32_t sed_history_append_row(SED_HISTORY *h, const float *row);
// Drops the first n rows (all when n passes the count).
void sed_history_drop(SED_HISTORY *h, int32_t n);
inline const float *sed_history_row(const SED_HISTORY *h, int32_t r)
{
    return sed_f32(h->frames) + static_cast<int64_t>(r) * h->frames->strides[0];
}
// Runs the history steps shared by the kinds: restart on the first block, append the block, zero
// frames of right context on the last block.
int32_t sed_history_take_block(SED_HISTORY *h, const int32_t *flags, int32_t left, int32_t right, bool repeatFirst,
                               const SED_TENSOR *x);
// Memory-size checks of a kind with a history: an input of rank 3, a batch of one, `width` wide, and
// an output blob of its own.
int32_t sed_history_check_input(const SED_LAYER *layer, const SED_BLOB *blob, int32_t width);
// Rows of a history beside blocks of `frames`: the context span, the right context and the block.
int32_t sed_history_rows(const SED_LAYER *layer, int32_t frames);

#endif
