// Streaming transposed convolution along the frames: the input frames, S - 1 zero frames apart, form
// an upsampled sequence u (led by K - 1 - P zero frames on a first block, by the kept K - 1 frames
// otherwise; ended by K - 1 - P zero frames when end padding is on, and E frames of output padding, on
// a last block) over which a stride-1 convolution of width K runs: y[t] = bias + sum_k W_k u[t + k].

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// The ten integers stand in config order, which parse relies on when it fills them by position.
// bias and endPadding are flags. checkConfig lets through a dilation and a group count of 1 and
// nothing else.
struct TranspParams {
    int32_t bias, in, out, kernel, dilation, stride, padding, endPadding, groups, outputPadding;
    SED_TENSOR *weight; // Cout x (K Cin), tap k's Cin columns together
    SED_TENSOR *biasVector;
};

// The kept frames are in persistent memory because the next block reads them; the frames of u and
// the gathered rows are scratch, rebuilt within a forward call.
struct TranspState {
    SED_HISTORY *kept;    // the last K - 1 frames of u, between blocks
    SED_HISTORY *upsampled; // u of the block (scratch frames)
    SED_TENSOR *gathered; // scratch: output rows x (K Cin)
};

int32_t checkConfig(const SED_INT_VECTOR *c)
{
    // Every value up to v[9] is read below, so a short config has to be turned away first.
    if (c->count < kSedConv1dTranspKind.minConfig)
        return 0;
    const int32_t *v = c->values;
    int32_t status = 1;
    for (int32_t i : {1, 2, 3, 4, 5, 8})
        if (status == 1)
            status = sed_layer_check_size(v[i]);
    // One group and no dilation: the only forms the frame-wise sum computes; padding inside the kernel.
    if (status == 1 && (v[4] != 1 || v[8] != 1 || v[6] < 0 || v[6] > v[3] - 1 || v[7] < 0 || v[9] < 0 ||
                        int64_t{v[3]} * v[1] > INT32_MAX / 4 || v[5] > 4096 || v[9] > 4096))
        status = TLV_SED_ERR_LAYER_CONFIG;
    return status;
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    // The 32-bit product K x Cin cannot overflow, because checkConfig has limited it to a quarter
    // of INT32_MAX.
    return status == 1 ? sed_weight_bias_size(sed_shape(c->values[2], c->values[3] * c->values[1]), c->values[0] != 0, c->values[2], bytes) : status;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedConv1dTranspKind, c, sizeof(TranspParams), out)) != 1)
        return status;
    auto *p = static_cast<TranspParams *>((*out)->params);
    // The integer division gives the same context on both sides for odd and even kernels: K = 5
    // gives 2 and 2, and K = 4 gives 1 and 1 with a span of 2.
    const int32_t *v = c->values;
    *p = TranspParams{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], nullptr, nullptr};
    (*out)->dim0 = p->in;
    (*out)->dim1 = p->out;
    (*out)->leftContext = (p->kernel - 1) / 2;
    (*out)->rightContext = (p->kernel - 1) / 2;
    (*out)->contextSpan = 2 * ((p->kernel - 1) / 2);
    if ((status = sed_tensor_create(arena, sed_shape(p->out, p->kernel * p->in), 4, true, &p->weight)) != 1)
        return status;
    return p->bias ? sed_tensor_create(arena, sed_shape(p->out), 4, false, &p->biasVector) : 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<TranspParams *>(layer->params);
    return sed_weight_bias_load(reader, p->weight, p->out, p->kernel * p->in, p->biasVector);
}

// The longest u one block of `frames` can make, and the outputs it gives.
int32_t upsampledRows(const TranspParams *p, int32_t frames)
{
    // An upper bound for a block that is continued and also last: K - 1 kept frames, stride x
    // frames for the spaced input, and up to K - 1 end zeros, with one stride to spare. K = 4, S =
    // 2, E = 0 and 10 frames give 6 + 22 = 28.
    return 2 * (p->kernel - 1) + p->stride * (frames + 1) + p->outputPadding;
}

int32_t outputRows(const TranspParams *p, int32_t frames)
{
    // A width-K window fits rows - K + 1 times, so 28 rows of u with K = 4 give 25 outputs.
    return upsampledRows(p, frames) - p->kernel + 1;
}

void shapeOutput(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    const auto *p = static_cast<const TranspParams *>(layer->params);
    sed_blob_shape_like(out, in, p->out);
    out->dims[1] = outputRows(p, in->dims[1]);
    // The length for a whole stream with end padding: 10 frames with S = 2, P = 1, K = 4 and E = 0
    // give 18 - 2 + 4 = 20. dims[1] holds the larger per-block bound instead.
    out->nominal = (in->nominal - 1.0f) * static_cast<float>(p->stride) - 2.0f * static_cast<float>(p->padding) +
                   static_cast<float>(p->kernel + p->outputPadding);
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const TranspParams *>(layer->params);
    const int32_t status = sed_history_check_input(layer, in[0], p->in);
    if (status != 1)
        return status;
    // Done in 64 bits before upsampledRows and outputRows repeat the sum in 32 bits, where a long
    // block or a large stride could overflow.
    if (2 * int64_t{p->kernel} + int64_t{p->stride} * (in[0]->dims[1] + 1) + p->outputPadding > INT32_MAX / 4)
        return TLV_SED_ERR_SHAPE;
    shapeOutput(layer, in[0], out[0]);
    sed_count_output(stats, out[0]);
    const int32_t frames = in[0]->dims[1];
    // Covers the state, the kept history, the headers of the two scratch tensors and the separate
    // SED_HISTORY record for u, matching what create allocates.
    stats->persistent += kSedAlign + sed_history_bytes(p->kernel, p->in) + 2 * kSedAlign + kSedAlign;
    // Both tensors are in use at once within forward, so their sizes add up before being compared
    // with the needs of other layers.
    const uint64_t scratch = sed_tensor_data_size(sed_shape(upsampledRows(p, frames), p->in), 4, true) +
                             sed_tensor_data_size(sed_shape(outputRows(p, frames), p->kernel * p->in), 4, true);
    stats->scratch = scratch > stats->scratch ? scratch : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const TranspParams *>(layer->params);
    shapeOutput(layer, in[0], out[0]);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<TranspState *>(sed_arena_alloc(&arenas->persistent, sizeof(TranspState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    const int32_t frames = in[0]->dims[1];
    // Assembled by hand instead of through sed_history_create so that its record is persistent
    // while its frames go to scratch. upsample resets the count on each block, so nothing carries
    // over in it.
    auto *upsampled = static_cast<SED_HISTORY *>(sed_arena_alloc(&arenas->persistent, sizeof(SED_HISTORY)));
    if (!upsampled)
        return TLV_SED_ERR_NO_MEMORY;
    if ((status = sed_history_create(&arenas->persistent, p->kernel, p->in, &s->kept)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(upsampledRows(p, frames), p->in), 4, true,
                                          &upsampled->frames)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(outputRows(p, frames), p->kernel * p->in), 4, true,
                                          &s->gathered)) != 1)
        return status;
    s->upsampled = upsampled;
    *state = s;
    return 1;
}

// Builds u for the block: its lead, the input frames S - 1 zero frames apart, its end.
int32_t upsample(const TranspParams *p, TranspState *s, const int32_t *flags, const SED_TENSOR *x)
{
    SED_HISTORY *u = s->upsampled;
    // Old rows of u are meaningless here because scratch is shared; the frames that matter were
    // copied to the kept history.
    u->count = 0;
    int32_t status = 1;
    if (flags[kSedFirstBlock]) {
        // The padding P shortens the lead, which removes the first P outputs of the full
        // transposed convolution.
        status = sed_history_append_zeros(u, p->kernel - 1 - p->padding);
    } else {
        // The kept rows end with the previous block's last input frame, so S - 1 zeros must follow
        // before the new input to keep the spacing. With K = 4, S = 2, P = 1 and frames a, b, c in
        // the first block, u is 0 0 a 0 b 0 c and keeps b 0 c; a next block d, e then gives b 0 c
        // 0 d 0 e.
        for (int32_t r = 0; r < s->kept->count && status == 1; ++r)
            status = sed_history_append_row(u, sed_history_row(s->kept, r));
        if (status == 1)
            status = sed_history_append_zeros(u, p->stride - 1);
    }
    for (int32_t t = 0; t < x->dims[1] && status == 1; ++t) {
        // Zeros go between frames and not after the last one, since the next block adds that gap
        // itself.
        if (t > 0)
            status = sed_history_append_zeros(u, p->stride - 1);
        if (status == 1)
            status = sed_history_append_row(u, sed_row_f32(x, t));
    }
    // The end is appended on the last block alone; earlier it would put padding in the middle of
    // the stream. Output padding is added whether or not end padding is on.
    if (status == 1 && flags[kSedLastBlock]) {
        if (p->endPadding)
            status = sed_history_append_zeros(u, p->kernel - 1 - p->padding);
        if (status == 1)
            status = sed_history_append_zeros(u, p->outputPadding);
    }
    return status;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const TranspParams *>(layer->params);
    auto *s = static_cast<TranspState *>(state);
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    // The kept history holds a single sequence, so one batch row is accepted.
    if (x->rank != 3 || x->dims[0] != 1 || sed_inner(x) != p->in)
        return 0;
    int32_t status = upsample(p, s, flags, x);
    if (status != 1)
        return status;
    const SED_HISTORY *u = s->upsampled;
    const int32_t n = u->count - p->kernel + 1;
    // When u is shorter than the kernel the output has zero frames, but the code below still keeps
    // u, so short blocks build up until a window fits.
    if (n <= 0) {
        status = sed_tensor_set_dim(y, 1, 0);
    } else {
        if (sed_tensor_set_dim(s->gathered, 0, n) != 1 || sed_tensor_as_rows(y, n) != 1)
            return 0;
        // Row t joins u[t] to u[t + K - 1] in tap order, the column order of the weight, so one
        // matrix product computes every output of the block.
        for (int32_t t = 0; t < n; ++t)
            for (int32_t k = 0; k < p->kernel; ++k)
                std::memcpy(sed_f32(s->gathered) + static_cast<int64_t>(t) * s->gathered->strides[0] + k * p->in,
                            sed_history_row(u, t + k), sizeof(float) * static_cast<size_t>(p->in));
        // The output has been flattened to n rows for the bias and the product; the split
        // afterwards brings back the batch and frame dims.
        if (p->bias && (status = sed_tensor_fill_rows(y, p->biasVector)) != 1)
            return status;
        if ((status = sed_tensor_gemm(s->gathered, false, p->weight, true, p->bias ? 1.0f : 0.0f, y)) != 1 ||
            (status = sed_tensor_split_rows(y, 1, n)) != 1)
            return status;
    }
    // Keep the last K - 1 frames of u for the next block; a last block ends the stream.
    s->kept->count = 0;
    if (!flags[kSedLastBlock]) {
        // The next output starts at row u->count - K + 1, so exactly K - 1 rows are still needed:
        // 7 rows with K = 4 give 4 outputs and keep rows 4 to 6. A shorter u is kept whole.
        const int32_t keep = u->count < p->kernel - 1 ? u->count : p->kernel - 1;
        for (int32_t r = 0; r < keep; ++r)
            std::memcpy(sed_f32(s->kept->frames) + static_cast<int64_t>(r) * s->kept->frames->strides[0],
                        sed_history_row(u, u->count - keep + r), sizeof(float) * static_cast<size_t>(p->in));
        s->kept->count = keep;
    }
    return status;
}

} // namespace

const SED_LAYER_KIND kSedConv1dTranspKind = {SED_LAYER_CONV1D_TRANSP, 1, 1, 10, parseSize, parse,
                                             loadParams, memSize, create, forward};
