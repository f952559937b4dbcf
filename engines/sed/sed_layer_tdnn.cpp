// Time-delay layer: the frames at K fixed offsets around each output frame, side by side, times a
// weight matrix (one product per block), every S frames; the frames later outputs still need are
// kept from block to block.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <initializer_list>

namespace {

const int32_t kPaddingModes[] = {0, 1}; // 0 zeros, 1 copies of the first frame

struct TdnnParams {
    int32_t bias;
    int32_t offsetCount;
    int32_t stride;
    int32_t padding;
    SED_TENSOR *offsets; // K ascending frame offsets
    SED_TENSOR *weight;  // M x (K x D)
    SED_TENSOR *biasVector;
};

struct TdnnState {
    SED_HISTORY *history;
    SED_TENSOR *gathered; // scratch: output rows x (K x D)
};

// Configuration order is D (input width), M (output width), bias flag, K (number of offsets), S
// (stride) and an optional padding mode. Both parseSize and parse call this first, so neither
// indexes a vector that is too short.
int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedTdnnKind.minConfig)
        return 0;
    int32_t status = 1;
    // Index 2 is left out because it is the bias flag, where 0 is a valid value meaning no bias.
    // The first failing size keeps its status and stops further checks.
    for (int32_t i : {0, 1, 3, 4})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    // A configuration of five values is complete; the mode is checked only when a sixth is
    // present, and parse falls back to 1 without it.
    if (status == 1 && c->count >= 6)
        status = sed_layer_check_mode(c->values[5], kPaddingModes, 2);
    return status;
}

SED_SHAPE weightShape(const SED_INT_VECTOR *c)
{
    // K x D is computed in 64 bits, since two valid sizes can overflow an int32: 65536 x 65536 is
    // 4294967296. Such a product becomes -1 instead of wrapping to a number that looks usable.
    const int64_t columns = static_cast<int64_t>(c->values[3]) * c->values[0];
    return sed_shape(c->values[1], columns > INT32_MAX ? -1 : static_cast<int32_t>(columns));
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    if (status != 1)
        return status;
    const uint64_t weight = sed_tensor_mem_size(weightShape(c), 4, true);
    *bytes = kSedLayerRecordBytes + kSedAlign + sed_tensor_mem_size(sed_shape(c->values[3]), 4, false) + weight +
             (c->values[2] ? sed_vector_bytes(c->values[1]) : 0);
    // A weight matrix of zero bytes means its shape was refused, so sizing stops here with 0.
    return weight > 0 ? 1 : 0;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedTdnnKind, c, sizeof(TdnnParams), out)) != 1)
        return status;
    auto *p = static_cast<TdnnParams *>((*out)->params);
    (*out)->dim0 = c->values[0];
    (*out)->dim1 = c->values[1];
    p->bias = c->values[2];
    p->offsetCount = c->values[3];
    p->stride = c->values[4];
    p->padding = c->count >= 6 ? c->values[5] : 1;
    if ((status = sed_tensor_create(arena, sed_shape(p->offsetCount), 4, false, &p->offsets)) != 1 ||
        (status = sed_tensor_create(arena, weightShape(c), 4, true, &p->weight)) != 1)
        return status;
    // Without a bias no vector is created, so biasVector may be used only after testing p->bias,
    // as loadParams and forward do.
    return p->bias ? sed_tensor_create(arena, sed_shape(c->values[1]), 4, false, &p->biasVector) : 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<TdnnParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<TimeOffsets>");
    if (status != 1 || (status = sed_read_int_array(reader, p->offsets)) != 1 ||
        (status = sed_expect_tag(reader, "<LinearParams>")) != 1 || (status = sed_read_matrix(reader, p->weight)) != 1)
        return status;
    // The matrix that was read must still match the configuration, because forward lays out K x D
    // columns per row and expects M outputs.
    if (p->weight->dims[0] != layer->dim1 || p->weight->dims[1] != p->offsetCount * layer->dim0)
        return TLV_SED_ERR_SHAPE;
    // Offsets ascend and surround the output frame (none may lie wholly on one side of it).
    const auto *off = static_cast<const int32_t *>(p->offsets->data);
    for (int32_t k = 1; k < p->offsetCount; ++k)
        if (off[k] <= off[k - 1])
            return TLV_SED_ERR_LAYER_CONFIG;
    // The span is taken in 64 bits because the ends may be far apart: 2000000000 minus -2000000000
    // does not fit an int32. The limits on span and stride leave headroom for the row arithmetic
    // done later, and also keep -off[0] representable.
    if (off[0] > 0 || off[p->offsetCount - 1] < 0 || int64_t{off[p->offsetCount - 1]} - off[0] > INT32_MAX / 8 ||
        p->stride > INT32_MAX / 8)
        return TLV_SED_ERR_LAYER_CONFIG;
    // Offsets -2, 0, 3 give a left context of 2, a right context of 3 and a span of 5, so one
    // output needs span + 1 = 6 consecutive frames.
    layer->leftContext = -off[0];
    layer->rightContext = off[p->offsetCount - 1];
    layer->contextSpan = off[p->offsetCount - 1] - off[0];
    if (!p->bias)
        return 1;
    return (status = sed_expect_tag(reader, "<BiasParams>")) == 1 ? sed_read_vector(reader, p->biasVector) : status;
}

// Output frames of a block of T frames, and the history that holds it with its context.
int32_t outputFrames(const SED_LAYER *layer, int32_t frames)
{
    const auto *p = static_cast<const TdnnParams *>(layer->params);
    // Matches the count in forward when the history holds contextSpan + T + rightContext rows.
    // With T = 10, right context 3 and stride 2 it gives 12 / 2 + 1 = 7, the same as (18 - 5 - 1)
    // / 2 + 1 for a span of 5.
    return (frames + layer->rightContext - 1) / p->stride + 1;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_history_check_input(layer, in[0], layer->dim0);
    if (status != 1)
        return status;
    const auto *p = static_cast<const TdnnParams *>(layer->params);
    const int32_t frames = in[0]->dims[1];
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    out[0]->dims[1] = outputFrames(layer, frames);
    // The nominal count includes the left context but no right context, and is not rounded. For
    // 100 frames, left context 2, span 5 and stride 2 it is (2 + 100 - 6) / 2 + 1 = 49.
    out[0]->nominal = (static_cast<float>(layer->leftContext) + in[0]->nominal -
                       static_cast<float>(layer->contextSpan + 1)) / static_cast<float>(p->stride) + 1.0f;
    sed_count_output(stats, out[0]);
    // The two kSedAlign amounts cover the state record and the record of the gathered tensor,
    // which create takes from the persistent arena beside the history.
    stats->persistent += kSedAlign + sed_history_bytes(sed_history_rows(layer, frames), layer->dim0) + kSedAlign;
    const uint64_t gathered =
        sed_tensor_data_size(sed_shape(outputFrames(layer, frames), p->weight->dims[1]), 4, true);
    // Scratch is the maximum over the layers, not a sum, so layers share it. The gathered rows
    // must therefore be rebuilt in each forward call and never relied on afterwards.
    stats->scratch = gathered > stats->scratch ? gathered : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const TdnnParams *>(layer->params);
    const int32_t frames = in[0]->dims[1];
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    out[0]->dims[1] = outputFrames(layer, frames);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<TdnnState *>(sed_arena_alloc(&arenas->persistent, sizeof(TdnnState))) : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    const int32_t rows = sed_history_rows(layer, frames);
    // The history lives in persistent memory since it carries frames between blocks, while the
    // gathered tensor is split between the persistent and scratch arenas. Its shape must agree
    // with the one memSize counted.
    if ((status = sed_history_create(&arenas->persistent, rows, layer->dim0, &s->history)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(outputFrames(layer, frames), p->weight->dims[1]), 4, true,
                                          &s->gathered)) != 1)
        return status;
    // Counting leftContext rows as present before any input puts the first real frame at the
    // centre of the first output window.
    s->history->count = layer->leftContext;
    *state = s;
    return 1;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const TdnnParams *>(layer->params);
    auto *s = static_cast<TdnnState *>(state);
    SED_HISTORY *h = s->history;
    int32_t status = sed_history_take_block(h, flags, layer->leftContext, layer->rightContext, p->padding == 1, in[0]);
    if (status != 1)
        return status;
    SED_TENSOR *y = out[0];
    // A window needs contextSpan + 1 rows. With fewer, the block yields zero output frames and
    // nothing is dropped, so the rows wait for the next block.
    if (layer->contextSpan >= h->count)
        return sed_tensor_set_dim(y, 1, 0);
    // Counts the complete windows. With 12 rows, span 5 and stride 2 there are (12 - 5 - 1) / 2 +
    // 1 = 4, and the last covers rows 6 to 11.
    const int32_t n = (h->count - layer->contextSpan - 1) / p->stride + 1;
    if (sed_tensor_set_dim(s->gathered, 0, n) != 1 || sed_tensor_as_rows(y, n) != 1)
        return 0;
    const auto *off = static_cast<const int32_t *>(p->offsets->data);
    const int32_t d = layer->dim0;
    for (int32_t j = 0; j < n; ++j) {
        // Rows are stepped by the tensor's stride, which need not equal K x D.
        float *row = sed_f32(s->gathered) + static_cast<int64_t>(j) * s->gathered->strides[0];
        for (int32_t k = 0; k < p->offsetCount; ++k) {
            // Subtracting off[0] makes the earliest offset row 0 of the window. With offsets -2,
            // 0, 3 and stride 2, output 1 takes rows 2, 4 and 7.
            const float *frame = sed_history_row(h, j * p->stride + off[k] - off[0]);
            for (int32_t i = 0; i < d; ++i)
                row[k * d + i] = frame[i];
        }
    }
    // The bias has to be in the output before the product: the factor 1 below adds to it, while 0
    // without a bias discards what the output held before.
    if (p->bias && (status = sed_tensor_fill_rows(y, p->biasVector)) != 1)
        return status;
    if ((status = sed_tensor_gemm(s->gathered, false, p->weight, true, p->bias ? 1.0f : 0.0f, y)) != 1 ||
        (status = sed_tensor_split_rows(y, 1, n)) != 1)
        return status;
    // The next window starts at row n * stride, so earlier rows are finished with. In the example
    // of 12 rows, 8 go and 4 stay.
    sed_history_drop(h, n * p->stride);
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedTdnnKind = {SED_LAYER_TDNN, 1, 1, 5, parseSize, parse, loadParams, memSize, create, forward};
