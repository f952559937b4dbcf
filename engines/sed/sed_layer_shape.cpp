// Shape kinds without learned arithmetic: TRANSPOSE swaps frames and width, SLICE keeps a range of
// frames (an offset below 0 counts from the end).

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

// Both values come from the model through loadSlice, not from the configuration.
struct SliceParams {
    int32_t offset;
    int32_t length;
};

// Shared by both kinds. parseTranspose asks for kSedAlign bytes of params and parseSlice for
// sizeof(SliceParams), so SliceParams must not outgrow one kSedAlign.
int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

int32_t parseTranspose(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedTransposeKind, config, kSedAlign, out);
}

int32_t parseSlice(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedSliceKind, config, sizeof(SliceParams), out);
}

int32_t loadTranspose(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<TRANSPOSE_COMP>");
}

// The order is fixed: the offset and its tag, then the length and its tag. The first failure ends
// the reading with its status.
int32_t loadSlice(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<SliceParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<offset>");
    if (status != 1 || (status = sed_read_int(reader, &p->offset)) != 1 ||
        (status = sed_expect_tag(reader, "<len>")) != 1 || (status = sed_read_int(reader, &p->length)) != 1)
        return status;
    // A length of 0 is accepted and gives an empty output. The offset may be negative and cannot
    // be judged here, since the number of frames is not known yet.
    return p->length >= 0 ? 1 : TLV_SED_ERR_LAYER_CONFIG;
}

// The frame count becomes the inner size first, then the old width replaces the frames; dims (1,
// 50, 8) become (1, 8, 50).
void transposedShape(const SED_BLOB *in, SED_BLOB *out)
{
    sed_blob_shape_like(out, in, in->dims[1]);
    out->dims[1] = in->dims[2];
}

int32_t memSizeTranspose(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_layer_check_rank(in[0], 3);
    // The swap cannot be done in place, as values would be overwritten before they are read.
    if (status != 1 || sed_layer_same_blob(layer))
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    transposedShape(in[0], out[0]);
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t createTranspose(SED_NET_ARENAS *arenas, SED_LAYER *, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
                        SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    // Uses the same helper as memSizeTranspose, so the tensor created matches the one counted.
    transposedShape(in[0], out[0]);
    return sed_create_output(arenas, out[0], outSlots[0]);
}

int32_t forwardTranspose(SED_LAYER *, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    if (x->rank != 3 || y->rank != 3)
        return TLV_SED_ERR_SHAPE;
    const int32_t batch = x->dims[0];
    const int32_t frames = x->dims[1];
    const int32_t width = x->dims[2];
    // y keeps its row stride; its rows become the width, its columns the frames.
    const int32_t stride = y->strides[1];
    // Everything is checked before y is changed. The frames must fit in one row of y, and the
    // product is made in 64 bits so that it cannot wrap before it is compared with the capacity.
    if (frames > stride || static_cast<int64_t>(batch) * width * stride > y->capacity)
        return 0;
    y->dims[0] = batch;
    y->dims[1] = width;
    y->dims[2] = frames;
    // The step from one batch entry to the next depends on the width of this call, unlike the row
    // stride.
    y->strides[0] = width * stride;
    // Value j of frame i goes to column i of row j. With 3 frames of width 2, value 1 of frame 2
    // lands in row 1, column 2.
    for (int32_t b = 0; b < batch; ++b)
        for (int32_t i = 0; i < frames; ++i) {
            const float *row = sed_row_f32(x, b * frames + i);
            for (int32_t j = 0; j < width; ++j)
                sed_row_f32(y, b * width + j)[i] = row[j];
        }
    return 1;
}

int32_t memSizeSlice(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const SliceParams *>(layer->params);
    const int32_t status = sed_layer_check_rank(in[0], 3);
    if (status != 1 || sed_layer_same_blob(layer))
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], in[0], in[0]->dims[2]);
    // An upper limit: the offset may leave fewer frames than this, but not more.
    out[0]->dims[1] = p->length < in[0]->dims[1] ? p->length : in[0]->dims[1];
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t createSlice(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                    void **state, SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const SliceParams *>(layer->params);
    *state = nullptr;
    sed_blob_shape_like(out[0], in[0], in[0]->dims[2]);
    out[0]->dims[1] = p->length < in[0]->dims[1] ? p->length : in[0]->dims[1];
    return sed_create_output(arenas, out[0], outSlots[0]);
}

int32_t forwardSlice(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const SliceParams *>(layer->params);
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    const int32_t frames = x->dims[1];
    // The copy below treats the row number as the frame number, which holds only for a single
    // batch entry.
    if (x->rank != 3 || x->dims[0] != 1)
        return 0;
    // An empty block passes through as empty. Without this exit a negative offset would give a
    // negative start and fail.
    if (frames == 0)
        return sed_tensor_set_dim(y, 1, 0);
    // With 10 frames, offset -3 and length 5, the start is 7 and n is min(5, 3) = 3, so frames 7,
    // 8 and 9 are kept. The 64-bit sum cannot overflow.
    const int64_t first = p->offset < 0 ? int64_t{p->offset} + frames : p->offset;
    const int64_t n = p->length < frames - first ? p->length : frames - first;
    // Fails when the range starts before frame 0 or beyond the end. A start exactly at the end is
    // allowed and gives n = 0.
    if (first < 0 || n < 0)
        return 0;
    // Only the copy gets the new frame count; x stays as it is for other readers.
    SED_TENSOR shape = *x;
    shape.dims[1] = static_cast<int32_t>(n);
    const int32_t status = sed_output_like(y, &shape, sed_inner(x));
    for (int32_t t = 0; status == 1 && t < n; ++t)
        std::memcpy(sed_row_f32(y, t), sed_row_f32(x, static_cast<int32_t>(first) + t),
                    sizeof(float) * static_cast<size_t>(sed_inner(x)));
    return status;
}

} // namespace

const SED_LAYER_KIND kSedTransposeKind = {SED_LAYER_TRANSPOSE, 1, 1, 0, parseSize, parseTranspose, loadTranspose,
                                          memSizeTranspose, createTranspose, forwardTranspose};
// minConfig is 0 because the range is read from the model.
const SED_LAYER_KIND kSedSliceKind = {SED_LAYER_SLICE, 1, 1, 0, parseSize, parseSlice, loadSlice,
                                      memSizeSlice, createSlice, forwardSlice};
