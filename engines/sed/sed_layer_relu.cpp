// Rectifier: max(x, 0) (mode 0) or the leaky form with a slope from the model (mode 1).

#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_tensor_ops.h"

namespace {

enum : int32_t { kPlain = 0, kLeaky = 1 };
const int32_t kModes[] = {kPlain, kLeaky};

// parse sets mode; slope gets its value in loadParams, and only for the leaky mode.
struct ReluParams {
    int32_t mode;
    float slope;
};

// The count is tested first because values[0] exists only when the configuration is long enough.
int32_t checkConfig(const SED_INT_VECTOR *config)
{
    if (config->count < kSedReluKind.minConfig)
        return 0;
    return sed_layer_check_mode(config->values[0], kModes, 2);
}

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkConfig(config);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    int32_t status = checkConfig(config);
    // The configuration is checked before anything is taken from the arena, so a bad one costs no
    // memory.
    if (status != 1 || (status = sed_layer_new(arena, kSedReluKind, config, sizeof(ReluParams), out)) != 1)
        return status;
    static_cast<ReluParams *>((*out)->params)->mode = config->values[0];
    return 1;
}

// Needs the mode that parse stored, because the mode decides which token comes next: the plain
// form has just its tag, the leaky form a tagged slope.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<ReluParams *>(layer->params);
    if (p->mode == kPlain)
        return sed_expect_tag(reader, "<RELU_COMP>");
    return sed_read_tagged_float(reader, "<eps>", &p->slope);
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const ReluParams *>(layer->params);
    // The output must have the input's shape before either operation writes to it.
    int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    if (status != 1)
        return status;
    return p->mode == kPlain ? sed_tensor_relu_to(out[0], in[0]) : sed_tensor_leaky_to(out[0], in[0], p->slope);
}

} // namespace

// The three numbers are the inputs, the outputs and minConfig, the shortest configuration that
// checkConfig accepts.
const SED_LAYER_KIND kSedReluKind = {SED_LAYER_RELU, 1, 1, 1, parseSize, parse, loadParams,
                                     sed_mem_size_same_shape, sed_create_same_shape, forward};
