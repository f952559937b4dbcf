// Reshapes without arithmetic: CHUNK splits into two halves along the batch (mode 0), the frames (1)
// or the features (2); SPECSHAPE turns batch entries into the fastest part of the features;
// INSERT_ZERO spreads groups of G features V apart and adds (U - 1)(T - 1) zero frames; CHN_EXTRACT
// keeps every N-th feature of batch entry 0.

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>
#include <initializer_list>

namespace {

// outputDims uses the mode directly as an index into the three dims, so no value outside this list
// may get through.
const int32_t kChunkModes[] = {0, 1, 2};

int32_t parseRecordOnly(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes;
    return 1;
}

// A missing value gives 0 and a mode outside the list gives the status of sed_layer_check_mode;
// parseSizeChunk and parseChunk share this check so that they accept the same configurations.
int32_t checkChunk(const SED_INT_VECTOR *c)
{
    return c->count >= 1 ? sed_layer_check_mode(c->values[0], kChunkModes, 3) : 0;
}

// Checks G (value 0), U (value 2) and V (value 3). Value 1 must be present but is not read by this
// kind.
int32_t checkInsertZero(const SED_INT_VECTOR *c)
{
    if (c->count < kSedInsertZeroKind.minConfig)
        return 0;
    int32_t status = 1;
    // The loop keeps the first failing status; later values are then no longer checked.
    for (int32_t i : {0, 2, 3})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    return status;
}

// The value is the step N, which outputDims divides by.
int32_t checkExtract(const SED_INT_VECTOR *c)
{
    return c->count >= 1 ? sed_layer_check_size(c->values[0]) : 0;
}

// The extra kSedAlign is the params block that parseChunk asks sed_layer_new for; the two amounts
// have to change together. INSERT_ZERO and CHN_EXTRACT are sized the same way.
int32_t parseSizeChunk(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkChunk(c);
}

int32_t parseSizeInsertZero(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkInsertZero(c);
}

int32_t parseSizeExtract(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkExtract(c);
}

int32_t parseChunk(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    const int32_t status = checkChunk(c);
    return status == 1 ? sed_layer_new(arena, kSedChunkKind, c, kSedAlign, out) : status;
}

// Asks for no params, which is why parseRecordOnly counts the record alone.
int32_t parseSpecShape(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedSpecShapeKind, c, 0, out);
}

int32_t parseInsertZero(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    const int32_t status = checkInsertZero(c);
    return status == 1 ? sed_layer_new(arena, kSedInsertZeroKind, c, kSedAlign, out) : status;
}

int32_t parseExtract(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    const int32_t status = checkExtract(c);
    return status == 1 ? sed_layer_new(arena, kSedChnExtractKind, c, kSedAlign, out) : status;
}

// These four kinds have no weights: loading only consumes the tag, and the settings stay in
// layer->config.
int32_t loadChunk(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<CHUNK_COMP>");
}
int32_t loadSpecShape(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<SPECSHAPE_COMP>");
}
int32_t loadInsertZero(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<INSERT_ZERO_COMP>");
}
int32_t loadExtract(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<CHN_EXTRACT_COMP>");
}

// The output dims of each kind for an input of dims (d0, d1, d2); false when it cannot be shaped.
bool outputDims(const SED_LAYER *layer, const int32_t *d, int32_t *y)
{
    const int32_t *c = layer->config.values;
    y[0] = d[0];
    y[1] = d[1];
    y[2] = d[2];
    switch (layer->type) {
    case SED_LAYER_CHUNK:
        // An empty or odd dimension cannot give two equal halves, so it is refused: 8 frames
        // become 4 and 4, while 7 frames fail.
        if (d[c[0]] == 0 || d[c[0]] % 2 != 0)
            return false;
        y[c[0]] = d[c[0]] / 2;
        return true;
    case SED_LAYER_SPECSHAPE:
        // All batch entries end up side by side in one: dims (2, 50, 3) become (1, 50, 6).
        y[0] = 1;
        y[2] = d[0] * d[2];
        return true;
    case SED_LAYER_INSERT_ZERO: {
        // With T = 4 and U = 3 this is 4 + 2 * 3 = 10 frames. Without input frames the factor T -
        // 1 is taken as 0, so the result stays 0 instead of going negative.
        const int64_t frames = d[1] + int64_t{c[2] - 1} * (d[1] > 0 ? d[1] - 1 : 0);
        // Room for the last whole group at its new place plus the remainder. With G = 2, V = 3 and
        // 5 features it is 5 + 2 * (5 - 1 - 2) = 9: the groups start at 0 and 6, and column 8 is
        // left over.
        const int64_t width = d[2] + int64_t{c[3] - 1} * (d[2] - d[2] % c[0] - c[0]);
        // The sums are made in 64 bits so that this test sees the true values before they are
        // narrowed to int32_t.
        if (frames > INT32_MAX / 4 || width < 0 || width > INT32_MAX / 4)
            return false;
        y[1] = static_cast<int32_t>(frames);
        y[2] = static_cast<int32_t>(width);
        return true;
    }
    default:
        // A remainder is dropped: 10 features with N = 3 give 3 outputs, taken from features 0, 3
        // and 6.
        y[2] = d[2] / c[0];
        return true;
    }
}

// Refuses shapes that outputDims cannot form with 0, and blobs that clash with TLV_SED_ERR_SHAPE.
// On success it sets the output blobs' dims and adds them to stats.
int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    int32_t status = sed_layer_check_rank(in[0], 3);
    // No output may share the input's blob, since forward reads x while it writes to the outputs
    // at other positions.
    for (int32_t k = 0; status == 1 && k < layer->outputCount; ++k)
        if (layer->outputs[k] == layer->inputs[0])
            status = TLV_SED_ERR_SHAPE;
    int32_t dims[3];
    if (status != 1 || !outputDims(layer, in[0]->dims, dims))
        return status != 1 ? status : 0;
    const int32_t outputs = layer->type == SED_LAYER_CHUNK ? 2 : 1;
    // The two halves need separate blobs, or the second would overwrite the first.
    if (outputs == 2 && layer->outputs[0] == layer->outputs[1])
        return TLV_SED_ERR_SHAPE;
    for (int32_t k = 0; k < outputs; ++k) {
        sed_blob_shape_like(out[k], in[0], dims[2]);
        std::memcpy(out[k]->dims, dims, sizeof(dims));
        // Only a split along the frames changes how many frames a block nominally has; the other
        // modes keep the input's figure.
        if (layer->type == SED_LAYER_CHUNK && layer->config.values[0] == 1)
            out[k]->nominal = static_cast<float>(sed_nominal_frames(in[0]->nominal / 2.0f));
        sed_count_output(stats, out[k]);
    }
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    // Running memSize again gives the output blobs the same dims as the sizing did. Its counts go
    // to a throwaway record so that the outputs are not counted twice.
    SED_MEM_STATS unused{};
    int32_t status = memSize(layer, in, out, &unused);
    for (int32_t k = 0; status == 1 && k < (layer->type == SED_LAYER_CHUNK ? 2 : 1); ++k)
        status = sed_create_output(arenas, out[k], outSlots[k]);
    return status;
}

// Gives y the dims of a rank-3 shape, keeping its row stride.
int32_t shapeLike(SED_TENSOR *y, const SED_TENSOR *x, const int32_t *dims)
{
    // Works on a copy of the tensor record, so x keeps its own dims.
    SED_TENSOR shape = *x;
    std::memcpy(shape.dims, dims, 3 * sizeof(int32_t));
    return sed_output_like(y, &shape, dims[2]);
}

void copyValues(float *dst, const float *src, int32_t n)
{
    std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(n));
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const SED_TENSOR *x = in[0];
    const int32_t *c = layer->config.values;
    int32_t dims[3];
    // The dims are worked out anew from the tensor for each call, because a block may hold another
    // number of frames than the blob.
    if (x->rank != 3 || !outputDims(layer, x->dims, dims))
        return 0;
    int32_t status = shapeLike(out[0], x, dims);
    if (status == 1 && layer->type == SED_LAYER_CHUNK)
        status = shapeLike(out[1], x, dims);
    if (status != 1)
        return status;
    const int32_t batch = x->dims[0];
    const int32_t frames = x->dims[1];
    const int32_t width = x->dims[2];
    SED_TENSOR *y = out[0];
    switch (layer->type) {
    case SED_LAYER_CHUNK:
        for (int32_t r = 0; r < sed_tensor_rows_of(x); ++r) {
            const int32_t n = r / frames;
            const int32_t t = r % frames;
            const float *row = sed_row_f32(x, r);
            // Along the features each row is cut in two at dims[2], and both parts keep their row
            // number.
            if (c[0] == 2) {
                copyValues(sed_row_f32(out[0], r), row, dims[2]);
                copyValues(sed_row_f32(out[1], r), row + dims[2], dims[2]);
            } else {
                const bool second = c[0] == 0 ? n >= dims[0] : t >= dims[1];
                // Gives the row within its half. Splitting a batch of 4 with 3 frames each, row 8
                // is n = 2, t = 2; it goes to the second output at row (2 % 2) * 3 + 2 = 2.
                const int32_t target = c[0] == 0 ? (n % dims[0]) * frames + t : n * dims[1] + t % dims[1];
                copyValues(sed_row_f32(out[second ? 1 : 0], target), row, width);
            }
        }
        return 1;
    case SED_LAYER_SPECSHAPE:
        // Values of one feature from all batch entries become neighbours: with a batch of 2,
        // feature 2 of entry 1 lands in column 2 * 2 + 1 = 5.
        for (int32_t t = 0; t < frames; ++t)
            for (int32_t n = 0; n < batch; ++n)
                for (int32_t f = 0; f < width; ++f)
                    sed_row_f32(y, t)[f * batch + n] = sed_row_f32(x, n * frames + t)[f];
        return 1;
    case SED_LAYER_INSERT_ZERO:
        // Clearing comes first because the copies below fill only the groups; the gaps, the
        // remainder columns and the added frames have to read as zero.
        for (int32_t r = 0; r < sed_tensor_rows_of(y); ++r)
            std::memset(sed_row_f32(y, r), 0, sizeof(float) * static_cast<size_t>(dims[2]));
        // Input frames keep their index t, so the added frames all lie at the end of each batch
        // entry. Features beyond the last whole group are not copied.
        for (int32_t n = 0; n < batch; ++n)
            for (int32_t t = 0; t < frames; ++t)
                for (int32_t k = 0; k < width / c[0]; ++k)
                    copyValues(sed_row_f32(y, n * dims[1] + t) + k * c[3] * c[0],
                               sed_row_f32(x, n * frames + t) + k * c[0], c[0]);
        return 1;
    default:
        // The output keeps the input's batch size, but only entry 0 is filled below; rows of
        // further entries stay zero.
        for (int32_t r = 0; r < sed_tensor_rows_of(y); ++r)
            std::memset(sed_row_f32(y, r), 0, sizeof(float) * static_cast<size_t>(dims[2]));
        for (int32_t t = 0; t < frames; ++t)
            for (int32_t j = 0; j < dims[2]; ++j)
                sed_row_f32(y, t)[j] = sed_row_f32(x, t)[j * c[0]];
        return 1;
    }
}

} // namespace

// CHUNK is the one kind of the four with two outputs, which is why memSize, create and forward
// test for it.
const SED_LAYER_KIND kSedChunkKind = {SED_LAYER_CHUNK, 1, 2, 1, parseSizeChunk, parseChunk, loadChunk,
                                      memSize, create, forward};
const SED_LAYER_KIND kSedSpecShapeKind = {SED_LAYER_SPECSHAPE, 1, 1, 0, parseRecordOnly, parseSpecShape,
                                          loadSpecShape, memSize, create, forward};
// The minimum of 4 lets checkInsertZero read value 3, the last one it needs.
const SED_LAYER_KIND kSedInsertZeroKind = {SED_LAYER_INSERT_ZERO, 1, 1, 4, parseSizeInsertZero, parseInsertZero,
                                           loadInsertZero, memSize, create, forward};
const SED_LAYER_KIND kSedChnExtractKind = {SED_LAYER_CHN_EXTRACT, 1, 1, 1, parseSizeExtract, parseExtract,
                                           loadExtract, memSize, create, forward};
