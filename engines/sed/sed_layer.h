#ifndef KELDRA_ENGINES_SED_LAYER_H
#define KELDRA_ENGINES_SED_LAYER_H

// The contract every layer kind of the network fulfils: six operations, dispatched by component
// tag (the first two) or by the stored type (the other four). A kind plugs in by adding one
// SED_LAYER_KIND to the registry.

#include "engines/sed/sed_net.h"

struct SED_LAYER_KIND {
    int32_t type;
    int32_t inputs;    // blobs forward reads
    int32_t outputs;   // blobs forward writes
    int32_t minConfig; // configuration ints the kind reads
    // Exact model memory parse takes, every allocation rounded up to 128.
    int32_t (*parseSize)(const SED_INT_VECTOR *config, uint64_t *bytes);
    // Takes the layer record and its parameter block from the model arena; sets type, dims, context.
    int32_t (*parse)(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **layer);
    // Reads the kind's parameters in its own tag order.
    int32_t (*loadParams)(SED_TOKEN_READER *reader, SED_LAYER *layer);
    // Shapes the outputs and adds the layer's needs to the counters.
    int32_t (*memSize)(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats);
    // Shapes the outputs again, takes the output tensors (record in persistent, data in activations)
    // and the state; temporaries come from scratch, which the network rewinds afterwards.
    int32_t (*create)(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                      void **state, SED_TENSOR **const *outSlots);
    // One block. Kinds without state or history ignore those arguments.
    int32_t (*forward)(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in,
                       SED_TENSOR *const *out);
};

// The kind of a component tag, or null.
const SED_LAYER_KIND *sed_layer_kind_by_tag(const char *tag);
// The kind of a stored type, or null.
const SED_LAYER_KIND *sed_layer_kind_by_type(int32_t type);

// Checklist shared by the kinds, run when the model is parsed or an engine is sized.
// A new layer record of the kind's type with its configuration, plus `blockBytes` of parameter block.
int32_t sed_layer_new(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, uint64_t blockBytes,
                      SED_LAYER **layer);
// A blob's last dimension must equal the configured width: TLV_SED_ERR_SHAPE otherwise.
int32_t sed_layer_check_width(const SED_BLOB *blob, int32_t width);
// A blob must have the rank the kind works on: TLV_SED_ERR_LAYER_RANK otherwise.
int32_t sed_layer_check_rank(const SED_BLOB *blob, int32_t rank);
// A configured size or divisor must be positive: TLV_SED_ERR_NET_DESC otherwise.
int32_t sed_layer_check_size(int32_t value);
// A mode must be one of `count` values: TLV_SED_ERR_LAYER_CONFIG otherwise.
int32_t sed_layer_check_mode(int32_t mode, const int32_t *allowed, int32_t count);

// Output blob `out` takes `in`'s shape with the last dimension replaced by `width`.
void sed_blob_shape_like(SED_BLOB *out, const SED_BLOB *in, int32_t width);
SED_SHAPE sed_blob_shape(const SED_BLOB *blob);
// Counts one output tensor of the blob (header in persistent, data in activations).
void sed_count_output(SED_MEM_STATS *stats, const SED_BLOB *blob);
// Makes the output tensor of the blob into its slot.
int32_t sed_create_output(SED_NET_ARENAS *arenas, const SED_BLOB *blob, SED_TENSOR **slot);
// True when the layer's first output blob is its first input blob.
bool sed_layer_same_blob(const SED_LAYER *layer);
// Gives `out` the shape of `in` with the last dimension `width`, keeping out's row stride; refused
// (0, nothing changed) when ranks differ or the shape does not fit out's data.
int32_t sed_output_like(SED_TENSOR *out, const SED_TENSOR *in, int32_t width);
// Gives `y` x's shape with the last dimension `width` (sed_output_like) and calls fn(y row, x row)
// for every row of the rank-2 view.
template <typename RowFn>
int32_t sed_forward_rows(const SED_TENSOR *x, SED_TENSOR *y, int32_t width, RowFn fn)
{
    const int32_t status = sed_output_like(y, x, width);
    if (status != 1)
        return status;
    const int32_t rows = x->rank >= 2 ? sed_tensor_rows_of(x) : 1;
    for (int32_t r = 0; r < rows; ++r)
        fn(sed_row_f32(y, r), sed_row_f32(x, r));
    return 1;
}
// A nominal length as a whole number of frames, clamped to +-2^30 (and 0 for one that is not a number),
// so that no conversion of an outlandish value is undefined.
int32_t sed_nominal_frames(float nominal);
// Bytes of a parameter vector of n floats (record and data).
uint64_t sed_vector_bytes(int32_t n);

// Convolution-like kinds: a weight matrix and an optional bias vector.
// Record bytes for a weight of `weight` and, when hasBias, a bias of biasLength; status 0 when the weight
// cannot be held.
int32_t sed_weight_bias_size(SED_SHAPE weight, bool hasBias, int32_t biasLength, uint64_t *bytes);
// Reads "<Weight>" into weight, which must then be rows x columns (TLV_SED_ERR_SHAPE otherwise), and
// "<Bias>" into bias unless bias is null.
int32_t sed_weight_bias_load(SED_TOKEN_READER *reader, SED_TENSOR *weight, int32_t rows, int32_t columns,
                             SED_TENSOR *bias);

// Kinds whose parameters are two vectors of the configured width [0] (dim0), kept at the start of
// their parameter block.
struct SED_VECTOR_PAIR {
    SED_TENSOR *first;
    SED_TENSOR *second;
};
int32_t sed_vector_pair_size(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, uint64_t *bytes);
// The record, a parameter block of `blockBytes` beginning with a SED_VECTOR_PAIR, and the vectors.
int32_t sed_vector_pair_parse(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config,
                              uint64_t blockBytes, SED_LAYER **layer);
// Reads `firstTag` and its vector, then `secondTag` and its vector.
int32_t sed_vector_pair_load(SED_TOKEN_READER *reader, SED_LAYER *layer, const char *firstTag, const char *secondTag);
// Kinds configured by two positive sizes [0] and [1] (dim0, dim1) whose parameters are one table of
// those sizes, kept at the start of their parameter block: dim0 x dim1, or dim1 x dim0 when
// `transposed`. Exact model memory of the record, the block's alignment and the table.
int32_t sed_table_kind_size(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config, bool transposed,
                            uint64_t *bytes);
// The record, a parameter block of `blockBytes` beginning with the table's SED_TENSOR pointer, and
// the table; dim0 and dim1 set from the configuration.
int32_t sed_table_kind_parse(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *config,
                             bool transposed, uint64_t blockBytes, SED_LAYER **layer);
// Shapes the rank-3 output blob like the input with the last dimension `width` and counts its
// tensor; refuses another input rank (TLV_SED_ERR_LAYER_RANK) and, unless `inPlace` is allowed, an
// output blob that is the input blob (TLV_SED_ERR_SHAPE).
int32_t sed_mem_size_rank3(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats,
                           int32_t width, bool inPlace);
// Create of such a kind: an output tensor of the input's shape with the last dimension `width`.
int32_t sed_create_width(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                         int32_t width, SED_TENSOR **const *outSlots);
// Memory size of a kind that reads rows of its configured width (dim0) and writes rank-3 rows of
// `outWidth`, never in place: TLV_SED_ERR_SHAPE for another input width.
int32_t sed_mem_size_from_width(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats,
                                int32_t outWidth);
// Memory size and create of a stateless kind whose rows keep the configured width (dim0), never in
// place.
int32_t sed_mem_size_keep_width(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats);
int32_t sed_create_keep_width(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                              void **state, SED_TENSOR **const *outSlots);
// Memory size of a kind whose output has the input's shape and that may work in place.
int32_t sed_mem_size_same_shape(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats);
// Create of such a kind: an output tensor unless in place, no state.
int32_t sed_create_same_shape(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                              void **state, SED_TENSOR **const *outSlots);

#endif
