// Layer normalisation of each frame: (x - mean) / sqrt(biased variance + eps) weight + bias.

#include "engines/sed/sed_layer_kinds.h"

#include <cmath>

namespace {

// Normalises each row by its own mean and variance, then applies a loaded weight and bias per
// feature. The shared vector-pair helpers size, allocate and load the two vectors; they are handed
// only the layer, so the pair has to stay the first member of the parameters. Loading takes
// weight, bias and eps in that order, and forward reads them without keeping anything from call to
// call.
struct LayerNormParams {
    SED_VECTOR_PAIR weightAndBias;
    float eps;
};

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    return sed_vector_pair_size(kSedLayerNormKind, config, bytes);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_vector_pair_parse(arena, kSedLayerNormKind, config, sizeof(LayerNormParams), out);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    const int32_t status = sed_vector_pair_load(reader, layer, "<weight>", "<bias>");
    return status == 1 ? sed_read_tagged_float(reader, "<eps>", &static_cast<LayerNormParams *>(layer->params)->eps)
                       : status;
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const LayerNormParams *>(layer->params);
    const int32_t d = layer->dim0;
    if (sed_inner(in[0]) != d)
        return TLV_SED_ERR_SHAPE;
    const float k = 1.0f / static_cast<float>(d);
    const float *w = sed_f32(p->weightAndBias.first);
    const float *b = sed_f32(p->weightAndBias.second);
    const float eps = p->eps;
    return sed_forward_rows(in[0], out[0], d, [=](float *y, const float *x) {
        float sum = 0.0f;
        for (int32_t j = 0; j < d; ++j)
            sum += x[j];
        const float mean = k * sum;
        float squares = 0.0f;
        // With d = 2 and x = (1, 3), k is 0.5, the mean 2 and squares 2, so the variance is 1.
        for (int32_t j = 0; j < d; ++j)
            squares += (x[j] - mean) * (x[j] - mean);
        // A constant row has squares = 0, and eps alone then keeps the division finite.
        const float inverse = 1.0f / std::sqrt(k * squares + eps);
        for (int32_t j = 0; j < d; ++j)
            y[j] = (x[j] - mean) * inverse * w[j] + b[j];
    });
}

} // namespace

const SED_LAYER_KIND kSedLayerNormKind = {SED_LAYER_LAYERNORM, 1, 1, 1, parseSize, parse, loadParams,
                                          sed_mem_size_keep_width, sed_create_keep_width, forward};
