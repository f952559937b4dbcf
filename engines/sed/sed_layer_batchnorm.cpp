// Folded normalisations: y = x VAR + MEAN per feature (BN1D) or per channel of groups of the width
// (BN2D, element f uses entry f mod Q); both may work in place.

#include "engines/sed/sed_layer_kinds.h"

namespace {

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    return sed_vector_pair_size(kSedBn1dKind, config, bytes);
}

int32_t parse1d(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_vector_pair_parse(arena, kSedBn1dKind, config, sizeof(SED_VECTOR_PAIR), out);
}

int32_t parse2d(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_vector_pair_parse(arena, kSedBn2dKind, config, sizeof(SED_VECTOR_PAIR), out);
}

// VAR (the multipliers), then MEAN (the addends).
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    return sed_vector_pair_load(reader, layer, "<VAR>", "<MEAN>");
}

// BN1D needs a width of D, BN2D a multiple of Q; both at least one batch row and one frame.
int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const SED_BLOB *x = in[0];
    if (x->ndims != 3 || x->dims[0] < 1 || x->dims[1] < 1)
        return 0;
    const bool perChannel = layer->type == SED_LAYER_BN2D;
    if ((perChannel && x->dims[2] % layer->dim0 != 0) || (!perChannel && x->dims[2] != layer->dim0))
        return 0;
    return sed_mem_size_same_shape(layer, in, out, stats);
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const SED_VECTOR_PAIR *>(layer->params);
    const int32_t width = sed_inner(in[0]);
    const int32_t q = layer->dim0;
    if ((layer->type == SED_LAYER_BN2D && width % q != 0) || (layer->type == SED_LAYER_BN1D && width != q))
        return TLV_SED_ERR_SHAPE;
    const float *var = sed_f32(p->first);
    const float *mean = sed_f32(p->second);
    return sed_forward_rows(in[0], out[0], width, [=](float *y, const float *x) {
        for (int32_t f = 0; f < width; ++f)
            y[f] = x[f] * var[f % q] + mean[f % q];
    });
}

} // namespace

const SED_LAYER_KIND kSedBn1dKind = {SED_LAYER_BN1D, 1, 1, 1, parseSize, parse1d, loadParams,
                                     memSize, sed_create_same_shape, forward};
const SED_LAYER_KIND kSedBn2dKind = {SED_LAYER_BN2D, 1, 1, 1, parseSize, parse2d, loadParams,
                                     memSize, sed_create_same_shape, forward};
