// Fully connected layer: y = x W^T (+ b) for every frame, one matrix product per block.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_kinds.h"

namespace {

struct AffineParams {
    int32_t bias;
    SED_TENSOR *weight; // M x D
    SED_TENSOR *biasVector; // M, null without bias
};

// The configuration is [0] input width D, [1] output width M, [2] bias flag. Only the widths are
// checked; any nonzero flag means a bias. parseSize and parse both run this, so they accept the
// same values.
int32_t checkConfig(const SED_INT_VECTOR *config)
{
    if (config->count < kSedAffineKind.minConfig)
        return 0;
    int32_t status = sed_layer_check_size(config->values[0]);
    if (status == 1)
        status = sed_layer_check_size(config->values[1]);
    return status;
}

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    const int32_t status = checkConfig(config);
    if (status != 1)
        return status;
    const int32_t d = config->values[0];
    const int32_t m = config->values[1];
    // Mirrors the allocations of parse one by one: the layer record, one kSedAlign for the
    // parameter block, the weight and, if configured, the bias. A tensor added to parse must be
    // counted here too.
    uint64_t total = kSedLayerRecordBytes + kSedAlign + sed_tensor_mem_size(sed_shape(m, d), 4, true);
    if (config->values[2] != 0)
        total += sed_tensor_mem_size(sed_shape(m), 4, false);
    *bytes = total;
    // A weight size of 0 means the matrix cannot be held, and the layer is refused.
    return sed_tensor_mem_size(sed_shape(m, d), 4, true) > 0 ? 1 : 0;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    int32_t status = checkConfig(config);
    SED_LAYER *layer = nullptr;
    if (status != 1 || (status = sed_layer_new(arena, kSedAffineKind, config, sizeof(AffineParams), &layer)) != 1)
        return status;
    auto *p = static_cast<AffineParams *>(layer->params);
    layer->dim0 = config->values[0];
    layer->dim1 = config->values[1];
    p->bias = config->values[2];
    if ((status = sed_tensor_create(arena, sed_shape(layer->dim1, layer->dim0), 4, true, &p->weight)) != 1)
        return status;
    if (p->bias && (status = sed_tensor_create(arena, sed_shape(layer->dim1), 4, false, &p->biasVector)) != 1)
        return status;
    *out = layer;
    return 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<AffineParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<LinearParams>");
    if (status != 1 || (status = sed_read_matrix(reader, p->weight)) != 1)
        return status;
    // The expected widths come from the configuration and the matrix from the reader, so the two
    // are compared before forward relies on them.
    if (p->weight->dims[0] != layer->dim1 || p->weight->dims[1] != layer->dim0)
        return TLV_SED_ERR_SHAPE;
    if (!p->bias)
        return 1;
    if ((status = sed_expect_tag(reader, "<BiasParams>")) != 1)
        return status;
    return sed_read_vector(reader, p->biasVector);
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    int32_t status = sed_layer_check_rank(in[0], 3);
    if (status != 1 || (status = sed_layer_check_width(in[0], layer->dim0)) != 1)
        return status;
    // forward fills the output with the bias before it reads the input, so the two must not share
    // a buffer.
    if (sed_layer_same_blob(layer))
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    return sed_create_output(arenas, out[0], outSlots[0]);
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const AffineParams *>(layer->params);
    SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    if (x->rank != 3 || sed_inner(x) != layer->dim0)
        return 0;
    int32_t status = sed_output_like(y, x, layer->dim1);
    // An empty block ends here with success, the output already shaped to zero frames.
    if (status != 1 || x->dims[1] == 0)
        return status;
    // Batch and time are folded into one row index, so x of {2, 50, D} is multiplied as 100 rows;
    // the split at the end restores {2, 50, M}.
    SED_TENSOR rows{};
    sed_tensor_view_2d(x, &rows);
    if ((status = sed_tensor_as_rows(y, rows.dims[0])) != 1)
        return status;
    // With beta 1 the product is added to the bias rows filled in next; with beta 0 the old output
    // content is ignored.
    const float beta = p->bias ? 1.0f : 0.0f;
    if (p->bias && (status = sed_tensor_fill_rows(y, p->biasVector)) != 1)
        return status;
    // A single frame goes through the matrix-vector product. W x gives the same M values as x W^T,
    // so the weight is passed untransposed here and transposed in the matrix product below.
    if (rows.dims[0] == 1) {
        SED_TENSOR xRow{};
        SED_TENSOR yRow{};
        sed_tensor_row(&rows, 0, &xRow);
        sed_tensor_row(y, 0, &yRow);
        status = sed_tensor_gemv(&yRow, 1.0f, p->weight, &xRow, beta);
    } else {
        status = sed_tensor_gemm(&rows, false, p->weight, true, beta, y);
    }
    if (status != 1)
        return status;
    return sed_tensor_split_rows(y, x->dims[0], x->dims[1]);
}

} // namespace

const SED_LAYER_KIND kSedAffineKind = {SED_LAYER_AFFINE, 1, 1, 3, parseSize, parse,
                                      loadParams, memSize, create, forward};
