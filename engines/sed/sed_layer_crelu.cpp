// Concatenated rectifier: each group of G values of a frame is followed by its negation, then
// rectified (mode 0) or leaky-rectified (mode 1); the output is twice as wide.

#include "engines/sed/sed_layer_kinds.h"

namespace {

enum : int32_t { kPlain = 0, kLeaky = 1 };
const int32_t kModes[] = {kPlain, kLeaky};

// The slope is loaded in leaky mode only; plain mode neither reads it from the model nor uses it.
struct CreluParams {
    int32_t mode;
    float slope;
    int32_t group;
};

// The length is tested before any value is read; a config that is too short gives 0, while a bad
// mode or group size gives the status of the check that refused it.
int32_t checkConfig(const SED_INT_VECTOR *config)
{
    if (config->count < kSedCreluKind.minConfig)
        return 0;
    const int32_t status = sed_layer_check_mode(config->values[0], kModes, 2);
    return status == 1 ? sed_layer_check_size(config->values[1]) : status;
}

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkConfig(config);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    int32_t status = checkConfig(config);
    if (status != 1 || (status = sed_layer_new(arena, kSedCreluKind, config, sizeof(CreluParams), out)) != 1)
        return status;
    auto *p = static_cast<CreluParams *>((*out)->params);
    p->mode = config->values[0];
    p->group = config->values[1];
    return 1;
}

// The two modes are stored differently: plain has just a marker tag, leaky has a tag followed by
// its slope, so the mode from the config must be known before reading.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<CreluParams *>(layer->params);
    if (p->mode == kPlain)
        return sed_expect_tag(reader, "<CRELU_COMP>");
    return sed_read_tagged_float(reader, "<eps>", &p->slope);
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t group = static_cast<const CreluParams *>(layer->params)->group;
    const int32_t width = in[0]->dims[in[0]->ndims - 1];
    if (width % group != 0)
        return 0;
    // The output may not share the input's storage: writing two values for each one read would
    // overwrite input still to come. Hence false here, where kinds that can work in place pass
    // true.
    return sed_mem_size_rank3(layer, in, out, stats, 2 * width, false);
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    return sed_create_width(arenas, layer, in, out, 2 * in[0]->dims[2], outSlots);
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto p = *static_cast<const CreluParams *>(layer->params);
    const int32_t width = sed_inner(in[0]);
    if (width % p.group != 0)
        return 0;
    // With group 2, x = [1, -2, 3, 4] first becomes [1, -2, -1, 2, 3, 4, -3, -4]. Plain mode then
    // gives [1, 0, 0, 2, 3, 4, 0, 0]; a slope of 0.5 gives [1, -1, -0.5, 2, 3, 4, -1.5, -2].
    return sed_forward_rows(in[0], out[0], 2 * width, [p, width](float *y, const float *x) {
        for (int32_t k = 0; k < width / p.group; ++k)
            for (int32_t i = 0; i < p.group; ++i) {
                y[2 * k * p.group + i] = x[k * p.group + i];
                y[2 * k * p.group + p.group + i] = -x[k * p.group + i];
            }
        // Rectifying is a second pass over the whole output, so copies and negations are treated
        // alike.
        for (int32_t i = 0; i < 2 * width; ++i)
            if (y[i] < 0.0f)
                y[i] = p.mode == kPlain ? 0.0f : p.slope * y[i];
    });
}

} // namespace

const SED_LAYER_KIND kSedCreluKind = {SED_LAYER_CRELU, 1, 1, 2, parseSize, parse, loadParams, memSize, create, forward};
