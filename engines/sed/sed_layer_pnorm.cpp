// Normalised group norm: the D values of a frame in G groups of K; output g is
// sqrt(D / (K E) x e_g), e_g the group's energy and E the frame's.

#include "engines/sed/sed_layer_kinds.h"

#include <cmath>

namespace {

// Reduces each row from dim0 values to dim1 group norms, scaled so that the squares of a row's
// outputs sum to the number of groups. The configuration gives the input width and the number of
// groups; the group size is derived from them while parsing. The model text adds only a tag, so
// there are no tensors to load and no state to keep.
struct PnormParams {
    int32_t groupSize;
};

int32_t checkConfig(const SED_INT_VECTOR *config)
{
    if (config->count < kSedPnormKind.minConfig)
        return 0;
    int32_t status = sed_layer_check_size(config->values[0]);
    if (status == 1)
        status = sed_layer_check_size(config->values[1]);
    // The remainder is taken only once both sizes have passed. A width of 6 with 3 groups gives
    // groups of 2; 7 with 3 is refused with 0.
    if (status == 1 && config->values[0] % config->values[1] != 0)
        status = 0;
    return status;
}

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkConfig(config);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    int32_t status = checkConfig(config);
    if (status != 1 || (status = sed_layer_new(arena, kSedPnormKind, config, sizeof(PnormParams), out)) != 1)
        return status;
    (*out)->dim0 = config->values[0];
    (*out)->dim1 = config->values[1];
    static_cast<PnormParams *>((*out)->params)->groupSize = config->values[0] / config->values[1];
    return 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<PNORM_COMP>");
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    // The output is dim1 wide, not dim0; create has to ask for the same width.
    return sed_mem_size_from_width(layer, in, out, stats, layer->dim1);
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    return sed_create_width(arenas, layer, in, out, layer->dim1, outSlots);
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t k = static_cast<const PnormParams *>(layer->params)->groupSize;
    const int32_t groups = layer->dim1;
    if (sed_inner(in[0]) != layer->dim0)
        return TLV_SED_ERR_SHAPE;
    const float width = static_cast<float>(layer->dim0);
    return sed_forward_rows(in[0], out[0], groups, [k, groups, width](float *y, const float *x) {
        float total = 0.0f;
        for (int32_t g = 0; g < groups; ++g) {
            float e = 0.0f;
            for (int32_t i = 0; i < k; ++i)
                e += x[g * k + i] * x[g * k + i];
            // y[g] holds the raw energy until the total is known, hence the second loop. For x =
            // (3, 4, 0, 0) in two groups the energies are 25 and 0, the factor is 4 / (2 x 25) =
            // 0.08, and the outputs are sqrt(2) and 0.
            y[g] = e;
            total += e;
        }
        // A frame of zeros has no energy to share: its outputs are 0.
        const float factor = total > 0.0f ? width / (static_cast<float>(k) * total) : 0.0f;
        for (int32_t g = 0; g < groups; ++g)
            y[g] = std::sqrt(factor * y[g]);
    });
}

} // namespace

const SED_LAYER_KIND kSedPnormKind = {SED_LAYER_PNORM, 1, 1, 2, parseSize, parse, loadParams, memSize, create, forward};
