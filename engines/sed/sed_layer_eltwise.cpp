// Element-wise sum or product of two inputs. When b comes out of the network later than a (its
// nominal length is shorter), a's frames are held until b catches up, so that frame k of a always
// meets frame k of b.

#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cmath>

namespace {

enum : int32_t { kSum = 0, kProduct = 1 };
const int32_t kOperations[] = {kSum, kProduct};

struct EltwiseParams {
    int32_t operation;
};

// The byte count is set even when the config is refused, so it means something only with a status
// of 1. The length test comes before the operation is read.
int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return config->count >= 1 ? sed_layer_check_mode(config->values[0], kOperations, 2) : 0;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    // The size is thrown away; the call is made for its check of the operation, so that an unknown
    // one never reaches combine, which treats everything other than kSum as a product.
    uint64_t bytes = 0;
    int32_t status = parseSize(config, &bytes);
    if (status != 1 || (status = sed_layer_new(arena, kSedEltwiseKind, config, sizeof(EltwiseParams), out)) != 1)
        return status;
    static_cast<EltwiseParams *>((*out)->params)->operation = config->values[0];
    return 1;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<ELTWISE_COMP>");
}

// Rounded up so that a fractional difference still reserves a whole frame: nominal lengths of 10
// and 7.5 differ by 2.5 and give a lag of 3. memSize and create must use the same value, as it
// sizes the history.
int32_t lagOf(const SED_BLOB *a, const SED_BLOB *b)
{
    return sed_nominal_frames(std::ceil(a->nominal - b->nominal));
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const SED_BLOB *a = in[0];
    const SED_BLOB *b = in[1];
    // Inputs must agree in batch and width but may differ in frames. Only b may be the later one;
    // an a with the shorter nominal length is refused, since nothing here holds back b.
    if (a->ndims != 3 || b->ndims != 3 || a->dims[0] != b->dims[0] || a->dims[2] != b->dims[2] ||
        a->nominal < b->nominal || lagOf(a, b) > INT32_MAX / 4)
        return 0;
    if (layer->outputs[0] == layer->inputs[0] || layer->outputs[0] == layer->inputs[1])
        return TLV_SED_ERR_SHAPE;
    const int32_t lag = lagOf(a, b);
    // The history is a single run of rows with no batch index, so delayed inputs are limited to a
    // batch of one.
    if (lag > 0 && a->dims[0] != 1)
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], a, a->dims[2]);
    out[0]->dims[1] = a->dims[1] > b->dims[1] ? a->dims[1] : b->dims[1];
    // The result can come no sooner than the later input, so it takes over b's nominal length.
    out[0]->nominal = b->nominal;
    sed_count_output(stats, out[0]);
    stats->persistent += kSedAlign;
    // Room for the waiting frames plus one new block of a: lag 3 and blocks of 10 frames need 13
    // rows.
    if (lag > 0)
        stats->persistent += sed_history_bytes(lag + a->dims[1], a->dims[2]);
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    const SED_BLOB *a = in[0];
    const SED_BLOB *b = in[1];
    sed_blob_shape_like(out[0], a, a->dims[2]);
    out[0]->dims[1] = a->dims[1] > b->dims[1] ? a->dims[1] : b->dims[1];
    out[0]->nominal = b->nominal;
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    // The state is a slot holding a pointer to the history. With no lag no history is created, and
    // forward takes a null slot to mean that the inputs are already aligned.
    auto **held = status == 1 ? static_cast<SED_HISTORY **>(sed_arena_alloc(&arenas->persistent, kSedAlign)) : nullptr;
    if (status != 1 || !held)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    const int32_t lag = lagOf(a, b);
    if (lag > 0 && (status = sed_history_create(&arenas->persistent, lag + a->dims[1], a->dims[2], held)) != 1)
        return status;
    *state = held;
    return 1;
}

void combine(int32_t operation, float *y, const float *a, const float *b, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        y[i] = operation == kSum ? a[i] + b[i] : a[i] * b[i];
}

// Handles inputs without lag. An empty b gives an empty output whatever a holds; otherwise the
// shapes must match, except in the broadcast case below.
int32_t forwardAligned(int32_t operation, const SED_TENSOR *a, const SED_TENSOR *b, SED_TENSOR *y)
{
    if (b->dims[1] == 0)
        return sed_tensor_set_dim(y, 1, 0);
    // For a sum only, a b with a single row of the right width is added to every row of a, so 10
    // rows plus 1 row give 10 rows. A product with such a b needs matching shapes.
    const bool singleRow = operation == kSum && sed_tensor_rows_of(b) == 1 && sed_inner(b) == sed_inner(a);
    if (!singleRow && !sed_tensor_same_shape(a, b))
        return 0;
    const int32_t status = sed_output_like(y, a, sed_inner(a));
    if (status != 1)
        return status;
    for (int32_t r = 0; r < sed_tensor_rows_of(a); ++r)
        combine(operation, sed_row_f32(y, r), sed_row_f32(a, r), singleRow ? sed_f32(b) : sed_row_f32(b, r),
                sed_inner(a));
    return 1;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const int32_t operation = static_cast<const EltwiseParams *>(layer->params)->operation;
    SED_HISTORY *held = *static_cast<SED_HISTORY **>(state);
    const SED_TENSOR *a = in[0];
    const SED_TENSOR *b = in[1];
    SED_TENSOR *y = out[0];
    if (!held)
        return forwardAligned(operation, a, b, y);
    // Frames left from an earlier stream would otherwise be paired with the new stream's b.
    if (flags[kSedFirstBlock])
        held->count = 0;
    // a is stored before b is looked at, so its frames are kept even when b has none yet. With a
    // lag of 3, a first block of 10 frames of a and 7 of b outputs 7 and leaves 3; the next 10 and
    // 10 make 13 held, output 10 and leave 3 again.
    int32_t status = sed_history_append(held, a);
    const int32_t frames = b->dims[1];
    if (status != 1)
        return status;
    if (frames == 0)
        return sed_tensor_set_dim(y, 1, 0);
    // b may not run ahead of a: each of its frames needs a held partner. The output is handled as
    // plain rows here and gets its batch dimension back in the final call.
    if (b->rank != 3 || b->dims[0] != 1 || sed_inner(b) != sed_inner(a) || held->count < frames ||
        sed_tensor_as_rows(y, frames) != 1)
        return 0;
    for (int32_t t = 0; t < frames; ++t)
        combine(operation, sed_f32(y) + static_cast<int64_t>(t) * y->strides[0], sed_history_row(held, t),
                sed_row_f32(b, t), sed_inner(a));
    // Done only after the rows have been combined, and by exactly the number used, so that row 0
    // is the partner of b's next frame.
    sed_history_drop(held, frames);
    return sed_tensor_split_rows(y, 1, frames);
}

} // namespace

const SED_LAYER_KIND kSedEltwiseKind = {SED_LAYER_ELTWISE, 2, 1, 1, parseSize, parse,
                                        loadParams, memSize, create, forward};
