// Lookup: every element of the input, taken as the bits of a signed 32-bit index, is replaced by
// that row of the table. An index outside the table fails the block.

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

// Created by parse through the shared table helper. loadParams fills the table and forward reads
// it.
struct EmbedParams {
    SED_TENSOR *table; // V x E, first: the table kinds keep it there
};

// Takes the same kind, config and false flag as parse, so the bytes announced here are worked out
// from what parse later builds.
int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    return sed_table_kind_size(kSedEmbedKind, c, false, bytes);
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    return sed_table_kind_parse(arena, kSedEmbedKind, c, false, sizeof(EmbedParams), out);
}

// A status other than 1 from the tag or the matrix is passed on as it came.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    SED_TENSOR *table = static_cast<EmbedParams *>(layer->params)->table;
    int32_t status = sed_expect_tag(reader, "<Weight>");
    if (status != 1 || (status = sed_read_matrix(reader, table)) != 1)
        return status;
    // forward bounds its indices by dim0 and copies dim1 floats per row, so a smaller table would
    // be read past its end.
    return table->dims[0] == layer->dim0 && table->dims[1] == layer->dim1 ? 1 : TLV_SED_ERR_SHAPE;
}

// Folds batch and frames together and adds the row width as a new last dimension: 2 x 5 x 3 with E
// = 8 becomes 10 x 3 x 8. memSize and create both call it, so they agree on the output shape.
void embeddedShape(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    sed_blob_shape_like(out, in, layer->dim1);
    out->dims[0] = in->dims[0] * in->dims[1];
    out->dims[1] = in->dims[2];
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    // The rank comes first because embeddedShape reads dims[2]. The output needs its own blob,
    // since forward still reads x while it writes y.
    const int32_t status = sed_layer_check_rank(in[0], 3);
    if (status != 1 || sed_layer_same_blob(layer))
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    embeddedShape(layer, in[0], out[0]);
    sed_count_output(stats, out[0]);
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    embeddedShape(layer, in[0], out[0]);
    return sed_create_output(arenas, out[0], outSlots[0]);
}

// Works in two passes: every index is checked before y is touched, so a failing block leaves the
// output as it was.
int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const SED_TENSOR *table = static_cast<const EmbedParams *>(layer->params)->table;
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    if (x->rank != 3)
        return 0;
    const int32_t rows = x->dims[0] * x->dims[1];
    const int32_t width = x->dims[2];
    // strides[1] is the length of one output row with its padding: 10 rows of 3 indices at stride
    // 8 need 240 elements. The product is widened to 64 bits before width and stride are
    // multiplied in.
    if (y->rank != 3 || static_cast<int64_t>(rows) * width * y->strides[1] > y->capacity)
        return 0;
    for (int32_t r = 0; r < rows; ++r) {
        const float *indices = sed_row_f32(x, r);
        for (int32_t j = 0; j < width; ++j) {
            int32_t index = 0;
            // Copies the bits without converting the value: a float 1.0 would read as 1065353216,
            // not as 1.
            std::memcpy(&index, indices + j, sizeof(index));
            if (index < 0 || index >= layer->dim0)
                return 0;
        }
    }
    y->dims[0] = rows;
    y->dims[1] = width;
    // The outer stride follows this block's width, which keeps output row r * width + j in place:
    // r = 2, j = 1, width 3 is row 7.
    y->strides[0] = width * y->strides[1];
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t j = 0; j < width; ++j) {
            int32_t index = 0;
            std::memcpy(&index, sed_row_f32(x, r) + j, sizeof(index));
            std::memcpy(sed_row_f32(y, r * width + j), sed_row_f32(table, index),
                        sizeof(float) * static_cast<size_t>(layer->dim1));
        }
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedEmbedKind = {SED_LAYER_EMBED, 1, 1, 2, parseSize, parse, loadParams, memSize, create, forward};
