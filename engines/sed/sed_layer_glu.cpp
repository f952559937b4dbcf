// Gated linear unit: the first half of each frame times the sigmoid of its second half. The input
// is left as it is.

#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_vec.h"

namespace {

// The config has no influence on the size, as this kind keeps no weights.
int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedGluKind, config, kSedAlign, out);
}

// Only the tag is consumed, since no values follow it for this layer.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<GLU_COMP>");
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    // The parity test reads dims[2], so it is limited to rank 3. The width passed on below uses
    // the last dimension of whatever rank came in.
    if (in[0]->ndims == 3 && in[0]->dims[2] % 2 != 0)
        return TLV_SED_ERR_LAYER_ODD;
    return sed_mem_size_rank3(layer, in, out, stats, in[0]->dims[in[0]->ndims - 1] / 2, false);
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    // Half the input width, as in memSize: 512 features give 256.
    return sed_create_width(arenas, layer, in, out, in[0]->dims[2] / 2, outSlots);
}

int32_t forward(SED_LAYER *, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    if (in[0]->rank != 3)
        return TLV_SED_ERR_SHAPE;
    const int32_t half = sed_inner(in[0]) / 2;
    // With 7 features half would be 3, and the last feature would be silently ignored.
    if (sed_inner(in[0]) % 2 != 0)
        return TLV_SED_ERR_LAYER_ODD;
    // Feature i is gated by feature half + i: the row 2, 4, 0, 0 gives 1, 2, because the sigmoid
    // of 0 is 0.5.
    return sed_forward_rows(in[0], out[0], half, [half](float *y, const float *x) {
        for (int32_t i = 0; i < half; ++i)
            y[i] = x[i] * sed_sigmoid(x[half + i]);
    });
}

} // namespace

const SED_LAYER_KIND kSedGluKind = {SED_LAYER_GLU, 1, 1, 0, parseSize, parse, loadParams, memSize, create, forward};
