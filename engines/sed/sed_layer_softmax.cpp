// Softmax (mode 0) or log-softmax (any other mode) over each frame's values.

#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_tensor_ops.h"

namespace {

struct SoftmaxParams {
    int32_t mode;
};

// The length check sits here, ahead of parse, which reads values[0] to get the mode.
int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return config->count >= kSedSoftmaxKind.minConfig ? 1 : 0;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    const int32_t status = sed_layer_new(arena, kSedSoftmaxKind, config, sizeof(SoftmaxParams), out);
    // params can be written only after sed_layer_new has succeeded, since *out is the layer it
    // made.
    if (status == 1)
        static_cast<SoftmaxParams *>((*out)->params)->mode = config->values[0];
    return status;
}

// Nothing but the tag is stored for this kind; the mode came with the configuration.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<SOFTMAX_COMP>");
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const SoftmaxParams *>(layer->params);
    const int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    if (status != 1)
        return status;
    // Both operations write to out[0], already shaped like the input by the call above. A mode
    // other than 0 is not refused but selects the logarithmic form.
    return p->mode == 0 ? sed_tensor_softmax_to(out[0], in[0]) : sed_tensor_log_softmax_to(out[0], in[0]);
}

} // namespace

// Output sizing and creation use the shared same-shape helpers, as neither form changes the dims
// or keeps state between blocks.
const SED_LAYER_KIND kSedSoftmaxKind = {SED_LAYER_SOFTMAX, 1, 1, 1, parseSize, parse, loadParams,
                                        sed_mem_size_same_shape, sed_create_same_shape, forward};
