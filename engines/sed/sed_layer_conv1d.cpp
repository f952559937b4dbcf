// 1-D convolution over frames with the feature width as channels: groups, dilation, stride and zero
// padding; each output position's receptive field is gathered into a row (one product per group per
// block), and the frames later outputs still need are kept from block to block.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// The integers are copied from the config in the same order, with groups set to 1 when the config
// omits it. bias is a flag; when it is 0, biasVector stays null, which tells the loader that no
// bias follows.
struct ConvParams {
    int32_t bias;
    int32_t in;  // Cin
    int32_t out; // Cout
    int32_t kernel;
    int32_t dilation;
    int32_t stride;
    int32_t padLeft;
    int32_t padRight;
    int32_t groups;
    SED_TENSOR *weight; // Cout x (K x Cin / G)
    SED_TENSOR *biasVector;
};

// The history lives in the persistent arena because it carries frames from one block to the next.
// The gathered rows are scratch and are rebuilt by each forward call that yields output.
struct ConvState {
    SED_HISTORY *history;
    SED_TENSOR *gathered; // scratch: output rows x (K x Cin)
};

int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedConv1dKind.minConfig)
        return 0;
    int32_t status = 1;
    for (int32_t i : {1, 2, 3, 4, 5})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    // Groups is the optional ninth value, so its count is tested before it is read.
    const int32_t groups = c->count >= 9 ? c->values[8] : 1;
    if (status == 1)
        status = sed_layer_check_size(groups);
    // The status test comes first so that the remainders are not taken with a group count of zero.
    if (status == 1 &&
        (c->values[6] < 0 || c->values[7] < 0 || c->values[1] % groups != 0 || c->values[2] % groups != 0))
        status = TLV_SED_ERR_LAYER_CONFIG;
    // Summed in 64 bits, then capped well below INT32_MAX so that the 32-bit sums in outputFrames
    // and historyRows have headroom for the block's frames and the stride.
    const int64_t extent = int64_t{c->values[3] - 1} * c->values[4] + c->values[6] + c->values[7];
    return status == 1 && (extent > INT32_MAX / 4 || c->values[5] > INT32_MAX / 8) ? TLV_SED_ERR_LAYER_CONFIG : status;
}

SED_SHAPE weightShape(const SED_INT_VECTOR *c)
{
    const int32_t groups = c->count >= 9 ? c->values[8] : 1;
    // Each output channel sees one group's inputs: K = 3, Cin = 64 and G = 2 give 3 x 32 = 96
    // columns. A product too large for 32 bits becomes -1 instead of wrapping to a plausible size.
    const int64_t columns = int64_t{c->values[3]} * (c->values[1] / groups);
    return sed_shape(c->values[2], columns > INT32_MAX ? -1 : static_cast<int32_t>(columns));
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    return status == 1 ? sed_weight_bias_size(weightShape(c), c->values[0] != 0, c->values[2], bytes) : status;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedConv1dKind, c, sizeof(ConvParams), out)) != 1)
        return status;
    auto *p = static_cast<ConvParams *>((*out)->params);
    *p = ConvParams{c->values[0], c->values[1], c->values[2], c->values[3], c->values[4], c->values[5],
                    c->values[6], c->values[7], c->count >= 9 ? c->values[8] : 1, nullptr, nullptr};
    (*out)->dim0 = p->in;
    (*out)->dim1 = p->out;
    (*out)->leftContext = p->padLeft;
    (*out)->rightContext = p->padRight;
    (*out)->contextSpan = (p->kernel - 1) * p->dilation;
    if ((status = sed_tensor_create(arena, weightShape(c), 4, true, &p->weight)) != 1)
        return status;
    return p->bias ? sed_tensor_create(arena, sed_shape(p->out), 4, false, &p->biasVector) : 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<ConvParams *>(layer->params);
    return sed_weight_bias_load(reader, p->weight, p->out, p->kernel * (p->in / p->groups), p->biasVector);
}

// Output rows one block can give: a whole padded block, or one that continues a held history.
int32_t outputFrames(const ConvParams *p, int32_t frames)
{
    // A continued block can start with extent - 1 held rows, which may exceed the left padding.
    // With K = 3, dilation 1, stride 1, pads 1 and 1 and 10 frames, a whole block gives (12 - 3) /
    // 1 + 1 = 10 rows and a continued one (11 - 1) / 1 + 1 = 11, so 11 are reserved.
    const int32_t extent = (p->kernel - 1) * p->dilation + 1;
    const int32_t whole = (p->padLeft + frames + p->padRight - extent) / p->stride + 1;
    const int32_t continued = (frames + p->padRight - 1) / p->stride + 1;
    return whole > continued ? whole : continued;
}

int32_t historyRows(const ConvParams *p, int32_t frames)
{
    // Room for a padded block on top of the (K - 1) x dilation rows that can remain after a drop,
    // plus one stride to spare.
    return p->padLeft + frames + p->padRight + (p->kernel - 1) * p->dilation + p->stride;
}

// Used by both memSize and create, so the two agree on the shape. dims[1] is the most rows a block
// can fill, while nominal is a length that keeps its fraction.
void shapeOutput(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    const auto *p = static_cast<const ConvParams *>(layer->params);
    const float extent = static_cast<float>((p->kernel - 1) * p->dilation + 1);
    sed_blob_shape_like(out, in, p->out);
    out->dims[1] = outputFrames(p, in->dims[1]);
    out->nominal = (static_cast<float>(p->padLeft) + in->nominal - extent) / static_cast<float>(p->stride) + 1.0f;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const ConvParams *>(layer->params);
    const int32_t status = sed_history_check_input(layer, in[0], p->in);
    if (status != 1)
        return status;
    shapeOutput(layer, in[0], out[0]);
    sed_count_output(stats, out[0]);
    // Charges what create takes from the persistent arena besides the output: the state, the
    // history and the header of the gathered tensor.
    stats->persistent += kSedAlign + sed_history_bytes(historyRows(p, in[0]->dims[1]), p->in) + kSedAlign;
    const uint64_t gathered = sed_tensor_data_size(sed_shape(out[0]->dims[1], p->kernel * p->in), 4, true);
    // Takes the maximum, not the sum, because layers share one scratch area; nothing kept there
    // may be relied on after forward returns.
    stats->scratch = gathered > stats->scratch ? gathered : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const ConvParams *>(layer->params);
    shapeOutput(layer, in[0], out[0]);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<ConvState *>(sed_arena_alloc(&arenas->persistent, sizeof(ConvState))) : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    if ((status = sed_history_create(&arenas->persistent, historyRows(p, in[0]->dims[1]), p->in, &s->history)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(out[0]->dims[1], p->kernel * p->in), 4, true, &s->gathered)) != 1)
        return status;
    // Counts the left padding as rows already held before any input arrives.
    s->history->count = p->padLeft;
    *state = s;
    return 1;
}

// Rows of X: for each group, for each tap, the group's channels of the tapped frame.
void gather(const ConvParams *p, const SED_HISTORY *h, SED_TENSOR *x, int32_t n)
{
    // Putting a group's taps side by side lets columns() cut out its whole input for one matrix
    // product. With Cin = 4, G = 2 and K = 3, group 1 and tap 2 land at offset (3 + 2) x 2 = 10,
    // taken from channel 2 of history row j x stride + 2 x dilation.
    const int32_t perGroup = p->in / p->groups;
    for (int32_t j = 0; j < n; ++j) {
        float *row = sed_f32(x) + static_cast<int64_t>(j) * x->strides[0];
        for (int32_t g = 0; g < p->groups; ++g)
            for (int32_t k = 0; k < p->kernel; ++k)
                std::memcpy(row + (g * p->kernel + k) * perGroup,
                            sed_history_row(h, j * p->stride + k * p->dilation) + g * perGroup,
                            sizeof(float) * static_cast<size_t>(perGroup));
    }
}

// A rank-2 view of columns [column, column + width) of rows [0, rows).
SED_TENSOR columns(const SED_TENSOR *t, int32_t rows, int32_t column, int32_t width)
{
    // The view shares the data and keeps the strides, so it still steps over whole rows of the
    // wider tensor. Its capacity is set to -1 because the original figure no longer holds from the
    // shifted start.
    SED_TENSOR v = *t;
    v.dims[0] = rows;
    v.dims[1] = width;
    v.capacity = -1;
    v.data = sed_f32(t) + column;
    return v;
}

// Appends the block to the history, gathers one row per output position, multiplies group by group
// and then drops the rows no later output needs.
int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const ConvParams *>(layer->params);
    auto *s = static_cast<ConvState *>(state);
    SED_HISTORY *h = s->history;
    int32_t status = sed_history_take_block(h, flags, p->padLeft, p->padRight, false, in[0]);
    if (status != 1)
        return status;
    SED_TENSOR *y = out[0];
    const int32_t extent = (p->kernel - 1) * p->dilation + 1;
    // Too few rows for one receptive field: the output has zero frames and the history stays as it
    // is for the next block.
    if (h->count < extent)
        return sed_tensor_set_dim(y, 1, 0);
    // With 12 rows held, extent 3 and stride 2 this gives 9 / 2 + 1 = 5 outputs; 10 rows are
    // dropped at the end and 2 remain.
    const int32_t n = (h->count - extent) / p->stride + 1;
    if (sed_tensor_set_dim(s->gathered, 0, n) != 1 || sed_tensor_as_rows(y, n) != 1)
        return 0;
    gather(p, h, s->gathered, n);
    // The bias is written first and the products are added to it with beta 1; without a bias, beta
    // 0 overwrites whatever the output held.
    if (p->bias && (status = sed_tensor_fill_rows(y, p->biasVector)) != 1)
        return status;
    const float beta = p->bias ? 1.0f : 0.0f;
    const int32_t inWidth = p->kernel * (p->in / p->groups);
    const int32_t outWidth = p->out / p->groups;
    for (int32_t g = 0; g < p->groups && status == 1; ++g) {
        const SED_TENSOR xg = columns(s->gathered, n, g * inWidth, inWidth);
        SED_TENSOR wg = columns(p->weight, outWidth, 0, inWidth);
        // Weight rows are output channels, so group g begins at row g x outWidth; columns() can
        // shift by column but not by row.
        wg.data = sed_f32(p->weight) + static_cast<int64_t>(g) * outWidth * p->weight->strides[0];
        SED_TENSOR yg = columns(y, n, g * outWidth, outWidth);
        status = sed_tensor_gemm(&xg, false, &wg, true, beta, &yg);
    }
    if (status != 1 || (status = sed_tensor_split_rows(y, 1, n)) != 1)
        return status;
    // The next output starts n x stride rows on, so it finds its first tap at row 0. This must
    // follow the gathering, which indexes from the old start.
    sed_history_drop(h, n * p->stride);
    return 1;
}

} // namespace

// Eight config values are required; the ninth, groups, may be left out.
const SED_LAYER_KIND kSedConv1dKind = {SED_LAYER_CONV1D, 1, 1, 8, parseSize, parse,
                                       loadParams, memSize, create, forward};
