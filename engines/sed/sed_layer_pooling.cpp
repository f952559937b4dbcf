// Summaries over one dimension: MEAN (the mean along a configured dimension) and TS_POOLING (mean
// and standard deviation over the frames, mode 0, or over the features of each frame, mode 1).

#include "engines/sed/sed_layer_kinds.h"

#include <cmath>
#include <cstring>

namespace {

// Reduces a rank 3 tensor along one dimension. MEAN adds input rows into zeroed output rows and
// multiplies by the inverse count; TS_POOLING writes the means and then the deviations into one
// row twice as wide as the number of series. Both work out the output shape while sizing and again
// while creating, and the two must agree; forward then sets it from the tensor it is given. No
// state passes between calls.
constexpr float kPoolingEpsilon = 1e-7f;
const int32_t kPoolingModes[] = {0, 1};

struct MeanParams {
    int32_t dim;
};

struct PoolingParams {
    int32_t mode;
};

int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

int32_t parseMean(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedMeanKind, config, sizeof(MeanParams), out);
}

// The dimension comes from the model text, not from the configuration. Its upper bound is tested
// in memSizeMean, on which createMean and forwardMean rely when they index dims with it.
int32_t loadMean(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<MeanParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<dim>");
    if (status != 1 || (status = sed_read_int(reader, &p->dim)) != 1)
        return status;
    return sed_layer_check_size(p->dim);
}

int32_t memSizeMean(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t dim = static_cast<const MeanParams *>(layer->params)->dim;
    const int32_t status = sed_layer_check_rank(in[0], 3);
    // Input and output must be different blobs, because forwardMean clears the output before it
    // reads the input. A failed rank check keeps its own status.
    if (status != 1 || dim >= 3 || sed_layer_same_blob(layer))
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], in[0], in[0]->dims[2]);
    // An input of 1 x 100 x 64 becomes 1 x 1 x 64 for dim 1 and 1 x 100 x 1 for dim 2.
    out[0]->dims[dim] = 1;
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t createMean(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
                   SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    sed_blob_shape_like(out[0], in[0], in[0]->dims[2]);
    out[0]->dims[static_cast<const MeanParams *>(layer->params)->dim] = 1;
    return sed_create_output(arenas, out[0], outSlots[0]);
}

int32_t forwardMean(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t dim = static_cast<const MeanParams *>(layer->params)->dim;
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    // An empty dimension is refused here, which keeps the inverse below from dividing by zero.
    if (x->rank != 3 || x->dims[dim] < 1)
        return TLV_SED_ERR_SHAPE;
    // Only the header is copied, to describe the output shape; its data pointer is still that of
    // x.
    SED_TENSOR shape = *x;
    shape.dims[dim] = 1;
    const int32_t status = sed_output_like(y, &shape, dim == 2 ? 1 : sed_inner(x));
    if (status != 1)
        return status;
    const float inverse = static_cast<float>(1.0 / x->dims[dim]);
    const int32_t batch = x->dims[0];
    const int32_t frames = x->dims[1];
    const int32_t width = x->dims[2];
    // The sums below accumulate with +=, so the output must start from zero.
    for (int32_t r = 0; r < sed_tensor_rows_of(y); ++r)
        std::memset(sed_row_f32(y, r), 0, sizeof(float) * static_cast<size_t>(sed_inner(y)));
    for (int32_t b = 0; b < batch; ++b)
        for (int32_t t = 0; t < frames; ++t) {
            const float *row = sed_row_f32(x, b * frames + t);
            // Picks the output row that collects input row (b, t). With dim 1, 2 batches and 3
            // frames, input rows 3 to 5 all go to output row 1; with dim 0, frame t of both
            // batches goes to row t.
            float *target = sed_row_f32(y, dim == 0 ? t : dim == 1 ? b : b * frames + t);
            for (int32_t f = 0; f < width; ++f)
                target[dim == 2 ? 0 : f] += row[f];
        }
    for (int32_t r = 0; r < sed_tensor_rows_of(y); ++r)
        for (int32_t f = 0; f < sed_inner(y); ++f)
            sed_row_f32(y, r)[f] *= inverse;
    return 1;
}

int32_t parsePooling(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    // The mode is the second value; the first is not read here. A shorter configuration returns 0,
    // and parsePoolingSize makes the same test so that sizing and parsing refuse the same input.
    int32_t status = config->count >= 2 ? sed_layer_check_mode(config->values[1], kPoolingModes, 2) : 0;
    if (status != 1 || (status = sed_layer_new(arena, kSedTsPoolingKind, config, sizeof(PoolingParams), out)) != 1)
        return status;
    static_cast<PoolingParams *>((*out)->params)->mode = config->values[1];
    return 1;
}

int32_t parsePoolingSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return config->count >= 2 ? sed_layer_check_mode(config->values[1], kPoolingModes, 2) : 0;
}

int32_t loadPooling(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<TS_POOLING_COMP>");
}

void pooledShape(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    const int32_t mode = static_cast<const PoolingParams *>(layer->params)->mode;
    // Two values per series, one row per batch entry. For 100 frames of 64 features, mode 0 gives
    // a width of 128 and mode 1 a width of 200, so in mode 1 the width follows the number of
    // frames.
    sed_blob_shape_like(out, in, 2 * (mode == 0 ? in->dims[2] : in->dims[1]));
    out->dims[1] = 1;
}

int32_t memSizePooling(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_layer_check_rank(in[0], 3);
    // As for MEAN, the output is cleared before the input is read and cannot share its blob.
    if (status != 1 || sed_layer_same_blob(layer))
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    pooledShape(layer, in[0], out[0]);
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t createPooling(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                      void **state, SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    pooledShape(layer, in[0], out[0]);
    return sed_create_output(arenas, out[0], outSlots[0]);
}

// Mean and standard deviation of n values every `step`: the deviation divides by n - 1 and adds
// `epsilon`; a single value has the deviation sqrt(epsilon).
void statistics(const float *x, int32_t n, int64_t step, float epsilon, float *mean, float *deviation)
{
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        sum += x[i * step];
    *mean = sum * (1.0f / static_cast<float>(n));
    // A second pass is needed because the squares are taken around the finished mean. The values
    // 1, 2, 3 give mean 2, squares 2 and deviation sqrt(2 / 2 + epsilon). The caller must pass n
    // of at least 1.
    float squares = 0.0f;
    for (int32_t i = 0; i < n; ++i)
        squares += (x[i * step] - *mean) * (x[i * step] - *mean);
    *deviation = std::sqrt((n > 1 ? squares * (1.0f / static_cast<float>(n - 1)) : 0.0f) + epsilon);
}

int32_t forwardPooling(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t mode = static_cast<const PoolingParams *>(layer->params)->mode;
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    if (x->rank != 3 || x->dims[1] < 1 || x->dims[2] < 1)
        return TLV_SED_ERR_SHAPE;
    const int32_t frames = x->dims[1];
    const int32_t width = x->dims[2];
    // The number of series summarised: the features in mode 0, the frames in mode 1.
    const int32_t count = mode == 0 ? width : frames;
    SED_TENSOR shape = *x;
    shape.dims[1] = 1;
    const int32_t status = sed_output_like(y, &shape, 2 * count);
    if (status != 1)
        return status;
    for (int32_t r = 0; r < sed_tensor_rows_of(y); ++r)
        std::memset(sed_row_f32(y, r), 0, sizeof(float) * static_cast<size_t>(2 * count));
    float *target = sed_row_f32(y, 0);
    for (int32_t i = 0; i < count; ++i) {
        // Mode 0 walks down column i, one frame stride at a time; mode 1 walks along row i.
        // Epsilon goes in only in mode 0, where a constant feature gets a deviation of about
        // 0.000316; a constant frame in mode 1 gets 0. Means fill the first half of the target,
        // deviations the second.
        if (mode == 0)
            statistics(sed_f32(x) + i, frames, x->strides[1], kPoolingEpsilon, &target[i], &target[count + i]);
        else
            statistics(sed_row_f32(x, i), width, 1, 0.0f, &target[i], &target[count + i]);
    }
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedMeanKind = {SED_LAYER_MEAN, 1, 1, 1, parseSize, parseMean, loadMean,
                                     memSizeMean, createMean, forwardMean};
const SED_LAYER_KIND kSedTsPoolingKind = {SED_LAYER_TS_POOLING, 1, 1, 2, parsePoolingSize, parsePooling, loadPooling,
                                          memSizePooling, createPooling, forwardPooling};
