// 2-D convolution over frames (time) and frequency bins: a frame of width Cin x F holds F bins of
// Cin channels (element f Cin + c); the output frame holds F' bins of Cout channels. Groups,
// dilations, strides and zero padding in both directions; every output position's receptive field is
// gathered into a row, one product per group and output frame; frames later outputs still need are
// kept from block to block.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// Filled by position from config values 0 to 11 in parse, so the order of the integer fields is
// the order of the config. Swapping two of them would compile and silently change the layer.
struct Conv2dParams {
    int32_t bias, in, out, kt, kf, dt, df, st, sf, pt, pf, groups;
    SED_TENSOR *weight; // (Cin / G x Kf x Kt) x Cout
    SED_TENSOR *biasVector;
};

// The history carries frames from one forward call to the next. The gathered matrix is refilled
// for every output frame, so nothing in it has to last.
struct Conv2dState {
    SED_HISTORY *history;
    SED_TENSOR *gathered; // scratch: F' rows x (Cin x Kf x Kt)
};

int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedConv2dKind.minConfig)
        return 0;
    int32_t status = 1;
    // The bias flag and the two paddings are left out: the flag may be zero, and so may the
    // paddings, which are checked for sign below. The remainders by the group count are taken only
    // once that count has passed sed_layer_check_size.
    for (int32_t i : {1, 2, 3, 4, 5, 6, 7, 8, 11})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    if (status == 1 && (c->values[9] < 0 || c->values[10] < 0 || c->values[1] % c->values[11] != 0 ||
                        c->values[2] % c->values[11] != 0))
        status = TLV_SED_ERR_LAYER_CONFIG;
    if (status != 1)
        return status;
    // The bounds are worked out in 64 bits so that later 32-bit arithmetic on the same values
    // fits. rows is compared with the limit before it is multiplied by the frequency kernel, which
    // keeps that product within 64 bits.
    constexpr int64_t kLimit = INT32_MAX / 4;
    const int64_t perGroup = c->values[1] / c->values[11];
    const int64_t rows = perGroup * c->values[3];
    const int64_t timeExtent = int64_t{c->values[3] - 1} * c->values[5] + 2 * int64_t{c->values[9]};
    const int64_t binExtent = int64_t{c->values[4] - 1} * c->values[6] + 2 * int64_t{c->values[10]};
    if (rows > kLimit || rows * c->values[4] > kLimit || timeExtent > kLimit || binExtent > kLimit ||
        c->values[7] > kLimit / 4)
        return TLV_SED_ERR_LAYER_CONFIG;
    return 1;
}

SED_SHAPE weightShape(const SED_INT_VECTOR *c)
{
    // With Cin 8, 2 groups and a 3 x 3 kernel this gives 8 / 2 * 3 * 3 = 36 rows. The narrowing
    // cast relies on checkConfig having bounded the product.
    const int64_t rows = int64_t{c->values[1] / c->values[11]} * c->values[3] * c->values[4];
    return sed_shape(static_cast<int32_t>(rows), c->values[2]);
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    return status == 1 ? sed_weight_bias_size(weightShape(c), c->values[0] != 0, c->values[2], bytes) : status;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedConv2dKind, c, sizeof(Conv2dParams), out)) != 1)
        return status;
    auto *p = static_cast<Conv2dParams *>((*out)->params);
    const int32_t *v = c->values;
    *p = Conv2dParams{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], nullptr, nullptr};
    if ((status = sed_tensor_create(arena, weightShape(c), 4, true, &p->weight)) != 1)
        return status;
    // Without bias the vector stays null, so later code must test p->bias before reading it.
    return p->bias ? sed_tensor_create(arena, sed_shape(p->out), 4, false, &p->biasVector) : 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<Conv2dParams *>(layer->params);
    return sed_weight_bias_load(reader, p->weight, p->in / p->groups * p->kf * p->kt, p->out, p->biasVector);
}

// Frames spanned by one output's time taps: 3 taps with dilation 2 reach over (3 - 1) * 2 + 1 = 5
// frames.
int32_t timeExtent(const Conv2dParams *p)
{
    return (p->kt - 1) * p->dt + 1;
}

int32_t outputBins(const Conv2dParams *p, int32_t bins)
{
    // For 40 bins, padding 1, kernel 3, dilation 1 and stride 2 this is (40 + 2 - 3) / 2 + 1 = 20
    // bins.
    return (bins + 2 * p->pf - ((p->kf - 1) * p->df + 1)) / p->sf + 1;
}

// Upper bound on the frames one block can yield. The first case is a block padded on both sides;
// the second is a block that finds up to timeExtent - 1 frames left over and is padded at its end.
// For 10 frames, kernel 3, padding 1 and strides of 1 the cases give 10 and 11, so 11 are
// reserved.
int32_t outputFrames(const Conv2dParams *p, int32_t frames)
{
    const int32_t whole = (2 * p->pt + frames - timeExtent(p)) / p->st + 1;
    const int32_t continued = (frames + p->pt - 1) / p->st + 1;
    return whole > continued ? whole : continued;
}

// Room for the block, both paddings, the frames left from the block before and one stride to
// spare. memSize and create both size the history from here and must stay in step.
int32_t historyRows(const Conv2dParams *p, int32_t frames)
{
    return 2 * p->pt + frames + timeExtent(p) + p->st;
}

// The output shape; 0 when the frame width is not whole bins or no bin comes out.
int32_t shapeOutput(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    const auto *p = static_cast<const Conv2dParams *>(layer->params);
    if (in->ndims != 3 || in->dims[2] % p->in != 0 || outputBins(p, in->dims[2] / p->in) < 1)
        return 0;
    sed_blob_shape_like(out, in, p->out * outputBins(p, in->dims[2] / p->in));
    out->dims[1] = outputFrames(p, in->dims[1]);
    // Computed in float so that a stride can leave a fractional length, and with the time padding
    // counted once, unlike the block bound above: padding 1, nominal 10, extent 3 and stride 2
    // give 5.0.
    out->nominal = (static_cast<float>(p->pt) + in->nominal - static_cast<float>(timeExtent(p))) /
                       static_cast<float>(p->st) + 1.0f;
    return 1;
}

// One row per output bin, with the groups side by side in the columns. The group count divides
// Cin, so dividing and multiplying by it leaves the width at Cin x Kf x Kt.
SED_SHAPE gatheredShape(const Conv2dParams *p, int32_t bins)
{
    return sed_shape(outputBins(p, bins), p->in * p->kf * p->kt / p->groups * p->groups);
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const Conv2dParams *>(layer->params);
    int32_t status = sed_history_check_input(layer, in[0], in[0]->dims[in[0]->ndims - 1]);
    if (status != 1 || (status = shapeOutput(layer, in[0], out[0])) != 1)
        return status;
    sed_count_output(stats, out[0]);
    stats->persistent += kSedAlign + sed_history_bytes(historyRows(p, in[0]->dims[1]), in[0]->dims[2]) + kSedAlign;
    const uint64_t gathered = sed_tensor_data_size(gatheredShape(p, in[0]->dims[2] / p->in), 4, true);
    // Scratch takes the maximum over the layers while persistent memory adds up, so scratch
    // contents must not be expected to survive between layers.
    stats->scratch = gathered > stats->scratch ? gathered : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const Conv2dParams *>(layer->params);
    int32_t status = shapeOutput(layer, in[0], out[0]);
    if (status != 1 || (status = sed_create_output(arenas, out[0], outSlots[0])) != 1)
        return status;
    auto *s = static_cast<Conv2dState *>(sed_arena_alloc(&arenas->persistent, sizeof(Conv2dState)));
    if (!s)
        return TLV_SED_ERR_NO_MEMORY;
    if ((status = sed_history_create(&arenas->persistent, historyRows(p, in[0]->dims[1]), in[0]->dims[2],
                                     &s->history)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          gatheredShape(p, in[0]->dims[2] / p->in), 4, true, &s->gathered)) != 1)
        return status;
    *state = s;
    return 1;
}

// Row f' of X for output frame t: per group, per time tap, per frequency tap, the group's channels of
// the tapped bin (zero outside the bins).
void gather(const Conv2dParams *p, const SED_HISTORY *h, int32_t t, int32_t bins, SED_TENSOR *x, int32_t outBins)
{
    const int32_t perGroup = p->in / p->groups;
    for (int32_t fo = 0; fo < outBins; ++fo) {
        float *row = sed_f32(x) + static_cast<int64_t>(fo) * x->strides[0];
        for (int32_t g = 0; g < p->groups; ++g)
            for (int32_t j = 0; j < p->kt; ++j) {
                // The index counts from the oldest kept frame and is not checked here. The
                // caller's n keeps the last tap, (n - 1) * st + (kt - 1) * dt, below the history
                // count. Time padding must already be in the history as rows; only the frequency
                // padding is made here.
                const float *frame = sed_history_row(h, t * p->st + j * p->dt);
                for (int32_t k = 0; k < p->kf; ++k) {
                    const int32_t bin = fo * p->sf + k * p->df - p->pf;
                    // The order group, time tap, frequency tap, channel must match the rows of the
                    // weight. With Cin 8, 2 groups and a 3 x 3 kernel, group 1 starts at ((1 * 3 +
                    // 0) * 3 + 0) * 4 = 36, the column offset forward uses for it.
                    float *target = row + ((g * p->kt + j) * p->kf + k) * perGroup;
                    if (bin < 0 || bin >= bins)
                        std::memset(target, 0, sizeof(float) * static_cast<size_t>(perGroup));
                    else
                        std::memcpy(target, frame + bin * p->in + g * perGroup,
                                    sizeof(float) * static_cast<size_t>(perGroup));
                }
            }
    }
}

// Describes part of an existing buffer as a rank-2 float tensor without copying. The stride counts
// elements, and the buffer must outlive the view.
SED_TENSOR view(float *data, int32_t rows, int32_t cols, int32_t stride)
{
    SED_TENSOR v{};
    v.dims[0] = rows;
    v.dims[1] = cols;
    v.strides[0] = stride;
    v.strides[1] = 1;
    v.rank = 2;
    v.capacity = -1;
    v.elemSize = 4;
    v.data = data;
    return v;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const Conv2dParams *>(layer->params);
    auto *s = static_cast<Conv2dState *>(state);
    SED_HISTORY *h = s->history;
    int32_t status = sed_history_take_block(h, flags, p->pt, p->pt, false, in[0]);
    if (status != 1)
        return status;
    SED_TENSOR *y = out[0];
    const int32_t bins = sed_inner(in[0]) / p->in;
    const int32_t outBins = outputBins(p, bins);
    // Too few frames for one output is not an error: the block yields nothing and its frames stay
    // in the history for the next call.
    if (h->count < timeExtent(p))
        return sed_tensor_set_dim(y, 1, 0);
    // With 12 rows, extent 3 and stride 2, n is 9 / 2 + 1 = 5; the drop below then removes 10 rows
    // and leaves 2.
    const int32_t n = (h->count - timeExtent(p)) / p->st + 1;
    if (sed_tensor_set_dim(y, 1, n) != 1 || sed_tensor_set_dim(s->gathered, 0, outBins) != 1)
        return 0;
    // This counts a group's gathered columns, taps included, whereas the variable of the same name
    // in gather counts channels only.
    const int32_t perGroup = p->in / p->groups * p->kf * p->kt;
    const int32_t outGroup = p->out / p->groups;
    for (int32_t t = 0; t < n && status == 1; ++t) {
        gather(p, h, t, bins, s->gathered, outBins);
        float *frame = sed_row_f32(y, t);
        // The bias, or zero, goes in first because the products below are added to what the frame
        // already holds.
        for (int32_t fo = 0; fo < outBins; ++fo) {
            if (p->bias)
                std::memcpy(frame + fo * p->out, sed_f32(p->biasVector), sizeof(float) * static_cast<size_t>(p->out));
            else
                std::memset(frame + fo * p->out, 0, sizeof(float) * static_cast<size_t>(p->out));
        }
        for (int32_t g = 0; g < p->groups && status == 1; ++g) {
            const SED_TENSOR xg = view(sed_f32(s->gathered) + g * perGroup, outBins, perGroup, s->gathered->strides[0]);
            const SED_TENSOR wg = view(sed_f32(p->weight) + g * outGroup, perGroup, outGroup, p->weight->strides[0]);
            // The rows of this view are the bins of one output frame, hence a stride of Cout. Each
            // group writes its own outGroup columns, so the groups do not disturb each other's
            // results.
            SED_TENSOR yg = view(frame + g * outGroup, outBins, outGroup, p->out);
            status = sed_tensor_gemm(&xg, false, &wg, false, 1.0f, &yg);
        }
    }
    // Advancing by whole strides puts the first frame of the next output at row 0, where gather
    // expects it for t = 0. After a failed product the history is left undropped.
    if (status == 1)
        sed_history_drop(h, n * p->st);
    return status;
}

} // namespace

// The 12 is the shortest config accepted, since checkConfig and parse read values 0 to 11.
const SED_LAYER_KIND kSedConv2dKind = {SED_LAYER_CONV2D, 1, 1, 12, parseSize, parse,
                                       loadParams, memSize, create, forward};
