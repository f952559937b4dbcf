// Memory-filter layer: every feature filtered over N1 past frames (the current one included, every
// S1 frames) and N2 future frames (every S2), one learned tap per frame offset.

#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// Limit on N1 + N2, which is also the row count of the filter.
constexpr int32_t kMaxTaps = 1024;

// The config holds these in another order: D, N1, N2, S1, S2.
struct FsmnParams {
    int32_t past;  // N1
    int32_t pastStep;
    int32_t future; // N2
    int32_t futureStep;
    // Row 0 weighs the oldest past frame, row N1 - 1 the current frame, and the rows after it the
    // future frames.
    SED_TENSOR *filter; // (N1 + N2) x D
};

// Gives 1 for a usable config, 0 when values are too few, and an error status otherwise. parseSize
// and parse both run it before they use a value.
int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedFsmnKind.minConfig)
        return 0;
    int32_t status = 1;
    // Index 2, the future count, is left out because it may be zero. It gets its own test below.
    for (int32_t i : {0, 1, 3, 4})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    if (status == 1 && (c->values[2] < 0 || static_cast<int64_t>(c->values[1]) + c->values[2] > kMaxTaps))
        status = TLV_SED_ERR_LAYER_CONFIG;
    // Frames reached around the current one: N1 = 10, S1 = 2, N2 = 3, S2 = 1 give 2 * 9 + 3 = 21.
    // The bound keeps the int32 context products in parse from overflowing and leaves room for the
    // sums in sed_history_rows.
    const int64_t span = static_cast<int64_t>(c->values[3]) * (c->values[1] - 1) + int64_t{c->values[2]} * c->values[4];
    return status == 1 && span > INT32_MAX / 4 ? TLV_SED_ERR_LAYER_CONFIG : status;
}

int32_t taps(const SED_INT_VECTOR *c)
{
    return c->values[1] + c->values[2];
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    if (status != 1)
        return status;
    *bytes = kSedLayerRecordBytes + kSedAlign + sed_tensor_mem_size(sed_shape(taps(c), c->values[0]), 4, true);
    return 1;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedFsmnKind, c, sizeof(FsmnParams), out)) != 1)
        return status;
    // The current frame is one of the N1, hence the factor N1 - 1 for the left context. With N1 =
    // 10, S1 = 2, N2 = 3, S2 = 1 the contexts are 18 and 3, and the span is 21.
    auto *p = static_cast<FsmnParams *>((*out)->params);
    p->past = c->values[1];
    p->future = c->values[2];
    p->pastStep = c->values[3];
    p->futureStep = c->values[4];
    (*out)->leftContext = p->pastStep * (p->past - 1);
    (*out)->rightContext = p->future * p->futureStep;
    (*out)->contextSpan = (*out)->leftContext + (*out)->rightContext;
    (*out)->dim0 = c->values[0];
    return sed_tensor_create(arena, sed_shape(taps(c), c->values[0]), 4, true, &p->filter);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<FsmnParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<Filter>");
    if (status != 1 || (status = sed_read_matrix(reader, p->filter)) != 1)
        return status;
    // forward walks past + future rows of dim0 taps without looking at the filter's own
    // dimensions.
    return p->filter->dims[0] == p->past + p->future && p->filter->dims[1] == layer->dim0 ? 1 : TLV_SED_ERR_SHAPE;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_history_check_input(layer, in[0], layer->dim0);
    if (status != 1)
        return status;
    sed_blob_shape_like(out[0], in[0], layer->dim0);
    // The last block also releases the frames held back for their future context: 100 input frames
    // with a right context of 3 can give 103.
    out[0]->dims[1] = in[0]->dims[1] + layer->rightContext;
    // The first block comes out shorter by the right context, as its last frames still wait for
    // their future.
    out[0]->nominal = in[0]->nominal - static_cast<float>(layer->rightContext);
    sed_count_output(stats, out[0]);
    stats->persistent += kSedAlign + sed_history_bytes(sed_history_rows(layer, in[0]->dims[1]), layer->dim0);
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    // Must give the same shape as memSize, whose count covers this output.
    sed_blob_shape_like(out[0], in[0], layer->dim0);
    out[0]->dims[1] = in[0]->dims[1] + layer->rightContext;
    out[0]->nominal = in[0]->nominal - static_cast<float>(layer->rightContext);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    SED_HISTORY *history = nullptr;
    if (status != 1 ||
        (status = sed_history_create(&arenas->persistent, sed_history_rows(layer, in[0]->dims[1]), layer->dim0,
                                     &history)) != 1)
        return status;
    // Counts the left context as present from the start. On a first block sed_history_restart sets
    // the count again and fills those rows.
    history->count = layer->leftContext;
    *state = history;
    return 1;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const FsmnParams *>(layer->params);
    auto *h = static_cast<SED_HISTORY *>(state);
    // The false asks for zeros, not copies of the first frame, as left context.
    int32_t status = sed_history_take_block(h, flags, layer->leftContext, layer->rightContext, false, in[0]);
    if (status != 1)
        return status;
    SED_TENSOR *y = out[0];
    // Without a full window the block yields zero frames, and its input stays in the history for
    // the next call.
    if (layer->contextSpan >= h->count)
        return sed_tensor_set_dim(y, 1, 0);
    const int32_t n = h->count - layer->contextSpan;
    // y is handled as n plain rows while the taps are summed, then split back into a batch of one.
    if (sed_tensor_as_rows(y, n) != 1)
        return 0;
    const int32_t d = layer->dim0;
    // The taps are added into y, so what an earlier block left there must be cleared.
    for (int32_t t = 0; t < n; ++t)
        std::memset(sed_f32(y) + static_cast<int64_t>(t) * y->strides[0], 0, sizeof(float) * static_cast<size_t>(d));
    // Distance of the tap from the oldest frame of the window. N1 = 3, S1 = 2, N2 = 2, S2 = 1 give
    // 0, 2, 4, 5, 6. The last equals the context span, so t + offset stays below h->count.
    int32_t offset = 0;
    for (int32_t j = 0; j < p->past + p->future; ++j) {
        if (j > 0)
            offset += j < p->past ? p->pastStep : p->futureStep;
        const float *tap = sed_f32(p->filter) + static_cast<int64_t>(j) * p->filter->strides[0];
        for (int32_t t = 0; t < n; ++t) {
            float *row = sed_f32(y) + static_cast<int64_t>(t) * y->strides[0];
            const float *frame = sed_history_row(h, t + offset);
            for (int32_t i = 0; i < d; ++i)
                row[i] += tap[i] * frame[i];
        }
    }
    if ((status = sed_tensor_split_rows(y, 1, n)) != 1)
        return status;
    // Keeps just the last contextSpan frames, the ones the next block's first window begins with.
    sed_history_drop(h, h->count - layer->contextSpan);
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedFsmnKind = {SED_LAYER_FSMN, 1, 1, 5, parseSize, parse, loadParams, memSize, create, forward};
