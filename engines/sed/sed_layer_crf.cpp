// Viterbi decoding of a linear-chain conditional random field: per-frame tag scores in, the best tag
// sequence out (signed 32-bit tag indexes in a rank-2 output of one batch row). The constraint
// matrix adds to the transitions and its row N scores the start; among equal scores the higher tag
// wins.

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

// In both matrices the row is the tag being left and the column the tag being entered. Decoding
// reads only the first N columns of the constraints, and only rows 0 to N.
struct CrfParams {
    SED_TENSOR *transitions; // N x N
    SED_TENSOR *constraints; // (N + 2) x (N + 2); index N is the start tag
};

// Both tensors have 4-byte elements; the back pointers are kept as int32_t in the same kind of
// storage as the float scores.
struct CrfState {
    SED_TENSOR *back;  // scratch: frames x N tag indexes
    SED_TENSOR *score; // scratch: two rows of N
};

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    if (c->count < kSedCrfKind.minConfig)
        return 0;
    const int32_t status = sed_layer_check_size(c->values[0]);
    // The cap keeps the sizes small enough for 32-bit arithmetic: the larger matrix has at most
    // 4098 x 4098 = 16,793,604 elements.
    if (status != 1 || c->values[0] > 4096)
        return status != 1 ? status : TLV_SED_ERR_LAYER_CONFIG;
    const int32_t n = c->values[0];
    *bytes = kSedLayerRecordBytes + kSedAlign + sed_tensor_mem_size(sed_shape(n, n), 4, true) +
             sed_tensor_mem_size(sed_shape(n + 2, n + 2), 4, true);
    return 1;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    // parseSize is called for its checks; the byte count is not used here. The tag count is then
    // kept in dim0, from which the other methods take N.
    uint64_t bytes = 0;
    int32_t status = parseSize(c, &bytes);
    if (status != 1 || (status = sed_layer_new(arena, kSedCrfKind, c, sizeof(CrfParams), out)) != 1)
        return status;
    auto *p = static_cast<CrfParams *>((*out)->params);
    const int32_t n = c->values[0];
    (*out)->dim0 = n;
    if ((status = sed_tensor_create(arena, sed_shape(n, n), 4, true, &p->transitions)) != 1)
        return status;
    return sed_tensor_create(arena, sed_shape(n + 2, n + 2), 4, true, &p->constraints);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<CrfParams *>(layer->params);
    const int32_t n = layer->dim0;
    int32_t status = sed_expect_tag(reader, "<Weight_Trans>");
    if (status != 1 || (status = sed_read_matrix(reader, p->transitions)) != 1 ||
        (status = sed_expect_tag(reader, "<Weight_Constrain>")) != 1 ||
        (status = sed_read_matrix(reader, p->constraints)) != 1)
        return status;
    // The shapes are compared after reading because forward indexes both matrices by N with no
    // further checks.
    return p->transitions->dims[0] == n && p->transitions->dims[1] == n && p->constraints->dims[0] == n + 2 &&
                   p->constraints->dims[1] == n + 2
               ? 1
               : TLV_SED_ERR_SHAPE;
}

// The frame count moves into the last dimension of a rank-2 shape, so that one batch row holds one
// tag per frame.
void decodedShape(const SED_BLOB *in, SED_BLOB *out)
{
    sed_blob_shape_like(out, in, in->dims[1]);
    out->ndims = 2;
    out->dims[1] = in->dims[1];
    out->dims[2] = 0;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    int32_t status = sed_layer_check_rank(in[0], 3);
    if (status == 1)
        status = sed_layer_check_width(in[0], layer->dim0);
    // Only a batch of one is accepted, as forward decodes a single sequence, and the output needs
    // a blob of its own because its shape and element meaning differ from the input's.
    if (status == 1 && (in[0]->dims[0] != 1 || sed_layer_same_blob(layer)))
        status = TLV_SED_ERR_SHAPE;
    if (status != 1)
        return status;
    decodedShape(in[0], out[0]);
    sed_count_output(stats, out[0]);
    stats->persistent += 3 * kSedAlign;
    // The two scratch tensors are in use at the same time, so their sizes are added before the sum
    // is compared with the other layers' need.
    const uint64_t scratch = sed_tensor_data_size(sed_shape(in[0]->dims[1], layer->dim0), 4, true) +
                             sed_tensor_data_size(sed_shape(2, layer->dim0), 4, true);
    stats->scratch = scratch > stats->scratch ? scratch : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    decodedShape(in[0], out[0]);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<CrfState *>(sed_arena_alloc(&arenas->persistent, sizeof(CrfState))) : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    if ((status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(in[0]->dims[1], layer->dim0), 4, true, &s->back)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch, sed_shape(2, layer->dim0), 4, true,
                                          &s->score)) != 1)
        return status;
    *state = s;
    return 1;
}

// Each block is decoded by itself: scores restart from the start row and no tag or score is
// carried over from the block before. The forward pass fills the scores and back pointers, then
// the path is read from the last frame to the first.
int32_t forward(SED_LAYER *layer, void *state, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const CrfParams *>(layer->params);
    auto *s = static_cast<CrfState *>(state);
    const SED_TENSOR *e = in[0];
    SED_TENSOR *y = out[0];
    const int32_t n = layer->dim0;
    if (e->rank != 3 || sed_inner(e) != n)
        return 0;
    if (e->dims[0] != 1)
        return e->dims[0];
    const int32_t frames = e->dims[1];
    // An empty block sets the output to zero frames and ends below, before any score is read; the
    // back pointers are not resized for it.
    if (sed_tensor_set_dim(y, 1, frames) != 1 || (frames > 0 && sed_tensor_set_dim(s->back, 0, frames) != 1))
        return 0;
    if (frames == 0)
        return 1;
    // Two score rows are needed because every next[j] reads all of alpha. Updating alpha in place
    // would mix scores of two frames.
    float *alpha = sed_row_f32(s->score, 0);
    float *next = sed_row_f32(s->score, 1);
    const float *start = sed_row_f32(p->constraints, n);
    for (int32_t j = 0; j < n; ++j)
        alpha[j] = sed_row_f32(e, 0)[j] + start[j];
    for (int32_t t = 1; t < frames; ++t) {
        const float *emission = sed_row_f32(e, t);
        auto *back = reinterpret_cast<int32_t *>(sed_row_f32(s->back, t));
        for (int32_t j = 0; j < n; ++j) {
            float best = 0.0f;
            // from = -1 makes the first candidate win whatever its value, so an all-negative
            // column does not lose to the initial 0 and the stored index is always a real tag.
            int32_t from = -1;
            for (int32_t i = 0; i < n; ++i) {
                const float candidate =
                    alpha[i] + (sed_row_f32(p->transitions, i)[j] + sed_row_f32(p->constraints, i)[j]) + emission[j];
                // With alpha = [1, 2], scores of 0.5 and -0.5 for entering j, and emission 1, both
                // candidates are 2.5; the >= lets i = 1 replace i = 0.
                if (from < 0 || candidate >= best) {
                    best = candidate;
                    from = i;
                }
            }
            next[j] = best;
            back[j] = from;
        }
        std::memcpy(alpha, next, sizeof(float) * static_cast<size_t>(n));
    }
    // The final choice uses the same >= rule as the steps, so ties resolve the same way
    // throughout.
    int32_t tag = 0;
    for (int32_t j = 1; j < n; ++j)
        if (alpha[j] >= alpha[tag])
            tag = j;
    auto *path = reinterpret_cast<int32_t *>(sed_f32(y));
    // Row t of the back pointers names the tag at frame t - 1, so the path has to be written
    // backwards. Row 0 is never filled, which is why the lookup stops at t = 1.
    for (int32_t t = frames - 1; t >= 0; --t) {
        path[t] = tag;
        if (t > 0)
            tag = reinterpret_cast<const int32_t *>(sed_row_f32(s->back, t))[tag];
    }
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedCrfKind = {SED_LAYER_CRF, 1, 1, 1, parseSize, parse, loadParams, memSize, create, forward};
