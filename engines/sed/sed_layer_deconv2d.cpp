// Transposed convolution along the features of every frame: a frame of W positions of Cin channels
// (channel fastest) becomes K + S (W - 1) positions of Cout channels, each input position's product
// with the weight overlap-added S positions apart.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// The integers come from config values 0, 1, 2, 4 and 6. Values 3 and 5 are checked but not
// stored.
struct DeconvParams {
    int32_t bias, in, out, kernel, stride;
    SED_TENSOR *weight; // Cin x (Cout K), column o K + k
    SED_TENSOR *biasVector;
};

struct DeconvState {
    SED_TENSOR *products; // scratch: W x (Cout K)
};

int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedDeconv2dKind.minConfig)
        return 0;
    int32_t status = 1;
    for (int32_t i : {1, 2, 4, 6})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    if (status == 1 && (c->values[3] != 1 || c->values[5] != 1))
        status = TLV_SED_ERR_LAYER_CONFIG; // kernel height and vertical stride are 1
    // The product is tested in 64 bits, because parseSize and parse multiply Cout by K in 32 bits
    // to get the weight's width.
    return status == 1 && int64_t{c->values[2]} * c->values[4] > INT32_MAX / 4 ? TLV_SED_ERR_LAYER_CONFIG : status;
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    return status == 1 ? sed_weight_bias_size(sed_shape(c->values[1], c->values[2] * c->values[4]), c->values[0] != 0, c->values[2], bytes) : status;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedDeconv2dKind, c, sizeof(DeconvParams), out)) != 1)
        return status;
    auto *p = static_cast<DeconvParams *>((*out)->params);
    *p = DeconvParams{c->values[0], c->values[1], c->values[2], c->values[4], c->values[6], nullptr, nullptr};
    if ((status = sed_tensor_create(arena, sed_shape(p->in, p->out * p->kernel), 4, true, &p->weight)) != 1)
        return status;
    // A layer without bias keeps a null vector, and forward tests p->bias before touching it.
    return p->bias ? sed_tensor_create(arena, sed_shape(p->out), 4, false, &p->biasVector) : 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<DeconvParams *>(layer->params);
    return sed_weight_bias_load(reader, p->weight, p->in, p->out * p->kernel, p->biasVector);
}

// With 2 output channels, kernel 3, stride 2 and 4 positions this is 2 * (3 + 2 * 3) = 18 values,
// or 9 positions. The arithmetic is 32-bit and needs at least one position; memSize checks both
// conditions first.
int32_t outputWidth(const DeconvParams *p, int32_t positions)
{
    return p->out * (p->kernel + p->stride * (positions - 1));
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const DeconvParams *>(layer->params);
    const int32_t status = sed_layer_check_rank(in[0], 3);
    if (status != 1)
        return status;
    const int32_t width = in[0]->dims[2];
    // Requiring at least Cin values rules out a frame with no positions, for which the width
    // formula would not hold. The last term repeats that formula in 64 bits, so it has to come
    // before the call to outputWidth. The output needs its own blob because it is cleared while
    // the input is still needed.
    if (width < p->in || width % p->in != 0 || sed_layer_same_blob(layer) ||
        int64_t{p->out} * (p->kernel + int64_t{p->stride} * (width / p->in - 1)) > INT32_MAX / 4)
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], in[0], outputWidth(p, width / p->in));
    sed_count_output(stats, out[0]);
    stats->persistent += 2 * kSedAlign;
    const uint64_t products = sed_tensor_data_size(sed_shape(width / p->in, p->out * p->kernel), 4, true);
    stats->scratch = products > stats->scratch ? products : stats->scratch;
    return 1;
}

// The shape is derived again without the checks of memSize, so the input must be one that memSize
// has accepted.
int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const DeconvParams *>(layer->params);
    const int32_t positions = in[0]->dims[2] / p->in;
    sed_blob_shape_like(out[0], in[0], outputWidth(p, positions));
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<DeconvState *>(sed_arena_alloc(&arenas->persistent, sizeof(DeconvState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                     sed_shape(positions, p->out * p->kernel), 4, true, &s->products);
    *state = s;
    return status;
}

// Every frame of the block, each on its own.
int32_t forward(SED_LAYER *layer, void *state, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const DeconvParams *>(layer->params);
    SED_TENSOR *m = static_cast<DeconvState *>(state)->products;
    const SED_TENSOR *x = in[0];
    const int32_t positions = sed_inner(x) / p->in;
    // The product matrix was sized in create for a fixed number of positions, so the frame width
    // may not change between blocks. The number of frames may.
    if (x->rank != 3 || sed_inner(x) % p->in != 0 || positions != m->dims[0])
        return 0;
    const int32_t width = outputWidth(p, positions);
    const int32_t status = sed_output_like(out[0], x, width);
    if (status != 1)
        return status;
    for (int32_t r = 0; r < sed_tensor_rows_of(x); ++r) {
        // One input frame is seen as a matrix of W rows by Cin columns over the same memory. This
        // works without copying because the channels of a position lie next to each other.
        SED_TENSOR frame{};
        frame.dims[0] = positions;
        frame.dims[1] = p->in;
        frame.strides[0] = p->in;
        frame.strides[1] = 1;
        frame.rank = 2;
        frame.capacity = -1;
        frame.elemSize = 4;
        frame.data = sed_row_f32(x, r);
        // The 0.0f makes the product replace the contents of m, so nothing from the previous frame
        // is added in.
        const int32_t product = sed_tensor_gemm(&frame, false, p->weight, false, 0.0f, m);
        if (product != 1)
            return product;
        float *y = sed_row_f32(out[0], r);
        // Clearing is needed because the loop below only adds, and with a stride larger than the
        // kernel some positions get no product at all.
        std::memset(y, 0, sizeof(float) * static_cast<size_t>(width));
        // With kernel 3 and stride 2, input position 0 adds to outputs 0 to 2 and position 1 to
        // outputs 2 to 4, so output 2 receives both.
        for (int32_t w = 0; w < positions; ++w) {
            const float *row = sed_row_f32(m, w);
            // This also changes the layout: a product row runs through the kernel taps of one
            // channel before the next, whereas the output keeps the channels of a position
            // together.
            for (int32_t o = 0; o < p->out; ++o)
                for (int32_t k = 0; k < p->kernel; ++k)
                    y[(w * p->stride + k) * p->out + o] += row[o * p->kernel + k];
        }
        // The bias goes in after all overlaps are summed. Adding it with each product would count
        // it twice where two inputs meet.
        if (p->bias)
            for (int32_t position = 0; position < width / p->out; ++position)
                for (int32_t o = 0; o < p->out; ++o)
                    y[position * p->out + o] += sed_f32(p->biasVector)[o];
    }
    return 1;
}

} // namespace

// The 7 is the shortest config accepted; the last value read is number 6, the stride.
const SED_LAYER_KIND kSedDeconv2dKind = {SED_LAYER_DECONV2D, 1, 1, 7, parseSize, parse,
                                         loadParams, memSize, create, forward};
