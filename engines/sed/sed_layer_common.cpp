/*
 * Supplies the steps that layer kinds share, from checking a config to creating output tensors.
 * The helpers that return a status give 1 for success and 0 or an error code otherwise, so callers
 * chain them and stop at the first value other than 1. Parameters go through size, parse and load
 * in turn: size totals the bytes that parse then takes from the arena, so the two must change
 * together, and load fills the tensors parse made. Later the mem-size helpers shape the output
 * blob, set inPlace and add to the statistics, and the create helpers rely on that inPlace.
 */
#include "engines/sed/sed_layer.h"

#include <cstring>

// sed_layer_new allocates this fixed number of bytes whatever the struct's real size, so a struct
// that outgrew it would write past its allocation.
static_assert(sizeof(SED_LAYER) <= kSedLayerRecordBytes, "a layer record is charged 640 bytes");
static_assert(sizeof(SED_BLOB) == 540, "a blob record is 540 bytes");

// A blockBytes of 0 skips the parameter block. The caller's pointer is written last, on success,
// so it must not be read after any other status.
int32_t sed_layer_new(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, uint64_t blockBytes,
                      SED_LAYER **layer)
{
    if (config->count < kind.minConfig)
        return 0;
    auto *record = static_cast<SED_LAYER *>(sed_arena_alloc(arena, kSedLayerRecordBytes));
    if (!record)
        return TLV_SED_ERR_NO_MEMORY;
    if (blockBytes > 0 && !(record->params = sed_arena_alloc(arena, blockBytes)))
        return TLV_SED_ERR_NO_MEMORY;
    record->type = kind.type;
    record->config = *config;
    *layer = record;
    return 1;
}

// The rank is tested first because a blob of rank 0 would index dims[-1].
int32_t sed_layer_check_width(const SED_BLOB *blob, int32_t width)
{
    return blob->ndims >= 1 && blob->dims[blob->ndims - 1] == width ? 1 : TLV_SED_ERR_SHAPE;
}

int32_t sed_layer_check_rank(const SED_BLOB *blob, int32_t rank)
{
    return blob->ndims == rank ? 1 : TLV_SED_ERR_LAYER_RANK;
}

int32_t sed_layer_check_size(int32_t value)
{
    return value > 0 ? 1 : TLV_SED_ERR_NET_DESC;
}

// A linear search of the allowed list; a count of 0 rejects every mode.
int32_t sed_layer_check_mode(int32_t mode, const int32_t *allowed, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (mode == allowed[i])
            return 1;
    return TLV_SED_ERR_LAYER_CONFIG;
}

// Copies rank and nominal, zeroes the dims past the rank and replaces the innermost one: {1, 50,
// 64} with width 128 gives {1, 50, 128}. The input rank must be at least 1. It also works when
// both pointers name the same blob.
void sed_blob_shape_like(SED_BLOB *out, const SED_BLOB *in, int32_t width)
{
    out->ndims = in->ndims;
    for (int k = 0; k < kSedMaxRank; ++k)
        out->dims[k] = k < in->ndims ? in->dims[k] : 0;
    out->dims[in->ndims - 1] = width;
    out->nominal = in->nominal;
}

// The shape holds four dims, so the blob's rank must not exceed that; dims past the rank stay 0.
SED_SHAPE sed_blob_shape(const SED_BLOB *blob)
{
    SED_SHAPE shape{{0, 0, 0, 0}, blob->ndims};
    for (int k = 0; k < blob->ndims; ++k)
        shape.dims[k] = blob->dims[k];
    return shape;
}

// Counterpart of sed_create_output, which splits a tensor over the same two arenas. Shape, element
// size and flag must stay equal in both, or the planned sizes no longer fit what is allocated.
void sed_count_output(SED_MEM_STATS *stats, const SED_BLOB *blob)
{
    stats->persistent += kSedAlign;
    stats->activations += sed_tensor_data_size(sed_blob_shape(blob), 4, true);
}

int32_t sed_create_output(SED_NET_ARENAS *arenas, const SED_BLOB *blob, SED_TENSOR **slot)
{
    return sed_tensor_create_split(&arenas->persistent, &arenas->activations, sed_blob_shape(blob), 4, true, slot);
}

bool sed_layer_same_blob(const SED_LAYER *layer)
{
    return layer->outputs[0] == layer->inputs[0];
}

// Gives an existing tensor the dims of the input with a new width, keeping its own row stride. For
// an input of {1, 10, 64}, a row stride of 80 and width 72, the strides become {800, 80, 1} and
// 800 elements are needed. Each failure returns before the tensor is changed.
int32_t sed_output_like(SED_TENSOR *out, const SED_TENSOR *in, int32_t width)
{
    if (!out || !in)
        return TLV_SED_ERR_NULL_TENSOR;
    if (out->rank != in->rank || width < 0)
        return 0;
    const int last = out->rank - 1;
    const int32_t rowStride = last >= 1 ? out->strides[last - 1] : width;
    if (width > rowStride && last >= 1)
        return 0;
    int64_t stride = last >= 1 ? rowStride : 1;
    int32_t strides[kSedMaxRank] = {0, 0, 0, 0};
    strides[last] = 1;
    for (int k = last - 1; k >= 0; --k) {
        strides[k] = static_cast<int32_t>(stride);
        stride *= in->dims[k];
        // Checked after each product, so the narrowing cast in the next round loses nothing and
        // the 64-bit product itself cannot overflow.
        if (stride > INT32_MAX)
            return 0;
    }
    const int64_t needed = last >= 1 ? stride : width;
    // A negative capacity means the size is unknown and skips this test.
    if (out->capacity >= 0 && needed > out->capacity)
        return 0;
    for (int k = 0; k <= last; ++k) {
        out->dims[k] = k == last ? width : in->dims[k];
        out->strides[k] = strides[k];
    }
    return 1;
}

int32_t sed_nominal_frames(float nominal)
{
    // 2^30, which a float holds exactly and an int32_t can take; converting an out-of-range float
    // to an integer is undefined in C++. NaN fails the self-comparison below and gives 0, and the
    // cast truncates, so 12.7 becomes 12.
    constexpr float kLimit = 1073741824.0f;
    if (!(nominal == nominal))
        return 0;
    return static_cast<int32_t>(nominal > kLimit ? kLimit : nominal < -kLimit ? -kLimit : nominal);
}

uint64_t sed_vector_bytes(int32_t n)
{
    return sed_tensor_mem_size(sed_shape(n), 4, false);
}

int32_t sed_weight_bias_size(SED_SHAPE weight, bool hasBias, int32_t biasLength, uint64_t *bytes)
{
    // A size of 0 stands for a shape that cannot be used and becomes the failure status. The
    // single kSedAlign in the total is the room for the parameter block.
    const uint64_t weightBytes = sed_tensor_mem_size(weight, 4, true);
    *bytes = kSedLayerRecordBytes + kSedAlign + weightBytes + (hasBias ? sed_vector_bytes(biasLength) : 0);
    return weightBytes > 0 ? 1 : 0;
}

int32_t sed_weight_bias_load(SED_TOKEN_READER *reader, SED_TENSOR *weight, int32_t rows, int32_t columns,
                             SED_TENSOR *bias)
{
    int32_t status = sed_expect_tag(reader, "<Weight>");
    if (status != 1 || (status = sed_read_matrix(reader, weight)) != 1)
        return status;
    if (weight->dims[0] != rows || weight->dims[1] != columns)
        return TLV_SED_ERR_SHAPE;
    // A null bias means the layer has none, so no <Bias> tag is looked for and the reader stays
    // just after the weight.
    if (bias == nullptr)
        return 1;
    return (status = sed_expect_tag(reader, "<Bias>")) == 1 ? sed_read_vector(reader, bias) : status;
}

int32_t sed_vector_pair_size(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, uint64_t *bytes)
{
    // The test against 1 guards values[0] even if a kind declares a smaller minimum.
    if (config->count < kind.minConfig || config->count < 1)
        return 0;
    *bytes = kSedLayerRecordBytes + kSedAlign + 2 * sed_vector_bytes(config->values[0]);
    return sed_layer_check_size(config->values[0]);
}

// Runs the size step for its validation and discards the byte count. The block is then treated as
// a SED_VECTOR_PAIR, so blockBytes must cover one, and a kind with further fields must put the
// pair first.
int32_t sed_vector_pair_parse(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config,
                              uint64_t blockBytes, SED_LAYER **out)
{
    uint64_t bytes = 0;
    int32_t status = sed_vector_pair_size(kind, config, &bytes);
    if (status != 1 || (status = sed_layer_new(arena, kind, config, blockBytes, out)) != 1)
        return status;
    auto *pair = static_cast<SED_VECTOR_PAIR *>((*out)->params);
    (*out)->dim0 = config->values[0];
    if ((status = sed_tensor_create(arena, sed_shape(config->values[0]), 4, false, &pair->first)) != 1)
        return status;
    return sed_tensor_create(arena, sed_shape(config->values[0]), 4, false, &pair->second);
}

int32_t sed_vector_pair_load(SED_TOKEN_READER *reader, SED_LAYER *layer, const char *firstTag, const char *secondTag)
{
    auto *pair = static_cast<SED_VECTOR_PAIR *>(layer->params);
    int32_t status = sed_expect_tag(reader, firstTag);
    if (status != 1 || (status = sed_read_vector(reader, pair->first)) != 1 ||
        (status = sed_expect_tag(reader, secondTag)) != 1)
        return status;
    return sed_read_vector(reader, pair->second);
}

namespace {

int32_t checkTableSizes(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config)
{
    if (config->count < kind.minConfig || config->count < 2)
        return 0;
    const int32_t status = sed_layer_check_size(config->values[0]);
    return status == 1 ? sed_layer_check_size(config->values[1]) : status;
}

// Sizes {500, 64} give a 500 x 64 table, or 64 x 500 when transposed.
SED_SHAPE tableShape(const SED_INT_VECTOR *config, bool transposed)
{
    const int32_t *sizes = config->values;
    return transposed ? sed_shape(sizes[1], sizes[0]) : sed_shape(sizes[0], sizes[1]);
}

} // namespace

int32_t sed_table_kind_size(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, bool transposed,
                            uint64_t *bytes)
{
    const int32_t status = checkTableSizes(kind, config);
    if (status != 1)
        return status;
    const uint64_t table = sed_tensor_mem_size(tableShape(config, transposed), 4, true);
    *bytes = kSedLayerRecordBytes + kSedAlign + table;
    return table > 0 ? 1 : 0;
}

// The block's first member must be the table's tensor pointer, because params is written through
// as a SED_TENSOR **. dim0 and dim1 keep the config order even for a transposed table.
int32_t sed_table_kind_parse(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config,
                             bool transposed, uint64_t blockBytes, SED_LAYER **out)
{
    int32_t status = checkTableSizes(kind, config);
    if (status != 1 || (status = sed_layer_new(arena, kind, config, blockBytes, out)) != 1)
        return status;
    (*out)->dim0 = config->values[0];
    (*out)->dim1 = config->values[1];
    return sed_tensor_create(arena, tableShape(config, transposed), 4, true,
                             static_cast<SED_TENSOR **>((*out)->params));
}

int32_t sed_mem_size_rank3(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats,
                           int32_t width, bool inPlace)
{
    const int32_t status = sed_layer_check_rank(in[0], 3);
    if (status != 1)
        return status;
    layer->inPlace = sed_layer_same_blob(layer) ? 1u : 0u;
    // Writing over the input needs both the kind's consent and an unchanged width, since the
    // output then has the input's own storage.
    if (layer->inPlace && (!inPlace || width != in[0]->dims[2]))
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], in[0], width);
    if (!layer->inPlace)
        sed_count_output(stats, out[0]);
    return 1;
}

int32_t sed_create_width(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                         int32_t width, SED_TENSOR **const *outSlots)
{
    // The output is the input tensor here, so nothing is created and the slot is left untouched.
    if (layer->inPlace)
        return 1;
    sed_blob_shape_like(out[0], in[0], width);
    return sed_create_output(arenas, out[0], outSlots[0]);
}

// Passes false for inPlace, so a layer whose output blob is its input blob is refused even when
// the widths agree.
int32_t sed_mem_size_from_width(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats,
                                int32_t outWidth)
{
    const int32_t status = sed_layer_check_width(in[0], layer->dim0);
    return status == 1 ? sed_mem_size_rank3(layer, in, out, stats, outWidth, false) : status;
}

int32_t sed_mem_size_keep_width(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    return sed_mem_size_from_width(layer, in, out, stats, layer->dim0);
}

int32_t sed_create_keep_width(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                              void **state, SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    return sed_create_width(arenas, layer, in, out, layer->dim0, outSlots);
}

// Does no checking of its own: callers validate rank and width first, and the rank must be at
// least 1. An in-place layer adds nothing to the statistics.
int32_t sed_mem_size_same_shape(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    sed_blob_shape_like(out[0], in[0], in[0]->dims[in[0]->ndims - 1]);
    layer->inPlace = sed_layer_same_blob(layer) ? 1u : 0u;
    if (!layer->inPlace)
        sed_count_output(stats, out[0]);
    return 1;
}

int32_t sed_create_same_shape(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                              void **state, SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    if (layer->inPlace)
        return 1;
    sed_blob_shape_like(out[0], in[0], in[0]->dims[in[0]->ndims - 1]);
    return sed_create_output(arenas, out[0], outSlots[0]);
}
