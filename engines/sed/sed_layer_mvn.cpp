// Shift then scale: y = (x + Shift) Scale per feature.

#include "engines/sed/sed_layer_kinds.h"

namespace {

// Adds a shift to each feature and multiplies the sum by a scale. The two vectors are the layer's
// whole parameter block, which the shared vector-pair helpers size, allocate and load, Shift
// first. Forward refuses an input that is not of rank 3 or whose width differs from dim0.
int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    return sed_vector_pair_size(kSedMvnKind, config, bytes);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_vector_pair_parse(arena, kSedMvnKind, config, sizeof(SED_VECTOR_PAIR), out);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    return sed_vector_pair_load(reader, layer, "<Shift>", "<Scale>");
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const SED_VECTOR_PAIR *>(layer->params);
    const int32_t width = layer->dim0;
    if (in[0]->rank != 3 || sed_inner(in[0]) != width)
        return TLV_SED_ERR_SHAPE;
    const float *shift = sed_f32(p->first);
    const float *scale = sed_f32(p->second);
    return sed_forward_rows(in[0], out[0], width, [=](float *y, const float *x) {
        // The shift goes in before the scale: x = 3, shift = -1 and scale = 0.5 give 1, not 0.5.
        for (int32_t f = 0; f < width; ++f)
            y[f] = (x[f] + shift[f]) * scale[f];
    });
}

} // namespace

const SED_LAYER_KIND kSedMvnKind = {SED_LAYER_MVN, 1, 1, 1, parseSize, parse, loadParams, sed_mem_size_keep_width,
                                    sed_create_keep_width, forward};
