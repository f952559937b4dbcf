// Element-wise kinds that may work in place: SCALE (alpha x), TANH, and DROPOUT, which is the
// identity at inference (no random zeroing).

#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_tensor_ops.h"

namespace {

// Used by SCALE and DROPOUT. TANH has no parameters and is created with a parameter size of 0.
struct ScalarParams {
    float value; // SCALE's alpha, DROPOUT's ratio (kept, not applied)
};

// Counts the layer record plus room for ScalarParams, and so belongs with the kinds whose parse
// function asks for that block. It accepts whatever config it is given, because none of its values
// are read.
int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

// For TANH, whose parse asks for no parameter block. Giving this kind parameters would mean
// switching it to parseSize as well.
int32_t parseRecordOnly(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes;
    return 1;
}

int32_t parseScale(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedScaleKind, config, sizeof(ScalarParams), out);
}

int32_t parseTanh(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedTanhKind, config, 0, out);
}

int32_t parseDropout(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedDropoutKind, config, sizeof(ScalarParams), out);
}

int32_t loadScale(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    return sed_read_tagged_float(reader, "<Alpha>", &static_cast<ScalarParams *>(layer->params)->value);
}

int32_t loadTanh(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<TANH_COMP>");
}

// The ratio has no effect on the result but still has to be read, or the next read would start at
// this layer's leftover tokens.
int32_t loadDropout(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    return sed_read_tagged_float(reader, "<dropout_ratio>", &static_cast<ScalarParams *>(layer->params)->value);
}

// The output is as wide as the input, and each value depends on one input value at the same place.
// That is what permits the final true, which CRELU with its doubled output cannot pass.
int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    return sed_mem_size_rank3(layer, in, out, stats, in[0]->dims[in[0]->ndims - 1], true);
}

// No state is kept, so the forward functions ignore that argument and treat each block
// independently of the one before.
int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    return sed_create_width(arenas, layer, in, out, in[0]->dims[2], outSlots);
}

// The input is copied first and the scaling is applied to the output, so an input held in separate
// storage keeps its values. A failure in shaping or copying is returned before anything is scaled.
int32_t forwardScale(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    if (status == 1)
        status = sed_tensor_copy_to(out[0], in[0]);
    return status == 1 ? sed_tensor_scale(out[0], static_cast<const ScalarParams *>(layer->params)->value) : status;
}

// Unlike scaling this needs no copy first, since the tanh call takes its source and target
// separately.
int32_t forwardTanh(SED_LAYER *, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    return status == 1 ? sed_tensor_tanh_to(out[0], in[0]) : status;
}

// A plain copy; the layer argument is unnamed because the loaded ratio plays no part.
int32_t forwardDropout(SED_LAYER *, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t status = sed_output_like(out[0], in[0], sed_inner(in[0]));
    return status == 1 ? sed_tensor_copy_to(out[0], in[0]) : status;
}

} // namespace

// The three kinds share memSize and create and differ in parsing, loading and forward. The 0
// before the functions means that no config values are required.
const SED_LAYER_KIND kSedScaleKind = {SED_LAYER_SCALE, 1, 1, 0, parseSize, parseScale, loadScale,
                                      memSize, create, forwardScale};
const SED_LAYER_KIND kSedTanhKind = {SED_LAYER_TANH, 1, 1, 0, parseRecordOnly, parseTanh, loadTanh,
                                     memSize, create, forwardTanh};
const SED_LAYER_KIND kSedDropoutKind = {SED_LAYER_DROPOUT, 1, 1, 0, parseSize, parseDropout, loadDropout,
                                        memSize, create, forwardDropout};
