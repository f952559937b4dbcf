// Swish: y = x sigmoid(x), element by element; may work in place.

#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_tensor_ops.h"

namespace {

// The configuration is ignored because the kind has no tensors of its own: the size is one layer
// record plus kSedAlign, the same amount parse passes to sed_layer_new.
int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedSwishKind, config, kSedAlign, out);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<SWISH_COMP>");
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    return sed_mem_size_rank3(layer, in, out, stats, in[0]->dims[in[0]->ndims - 1], true);
}

// forward keeps nothing between blocks, so the state slot is set to null. The width comes from
// dims[2], which is the last dimension memSize uses when the input has rank 3.
int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    return sed_create_width(arenas, layer, in, out, in[0]->dims[2], outSlots);
}

int32_t forward(SED_LAYER *, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    // The output takes the input's shape before any value is computed; if that fails, its status
    // is returned and no values are written.
    const int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    return status == 1 ? sed_tensor_swish_to(out[0], in[0]) : status;
}

} // namespace

const SED_LAYER_KIND kSedSwishKind = {SED_LAYER_SWISH, 1, 1, 0, parseSize, parse, loadParams, memSize, create, forward};
