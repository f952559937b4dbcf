// Joins of two inputs: CONCAT along frames (dim 1) or features (dim 2), CAT along the batch (mode 0),
// frames (1), features (2) or in interleaved groups of Ga and Gb features (3).

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

// The groups count only in CAT mode 3. For CONCAT only the mode is filled in, by loadConcat.
struct JoinParams {
    int32_t mode; // CONCAT: the dim; CAT: the mode
    int32_t groupA;
    int32_t groupB;
};

// The first three values double as dimension numbers, so a mode can index dims directly. Groups is
// no dimension and is mapped to features first.
constexpr int32_t kBatch = 0;
constexpr int32_t kFrames = 1;
constexpr int32_t kFeatures = 2;
constexpr int32_t kGroups = 3;

int32_t parseSize(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

// Run by both parseSizeCat and parseCat before the values are used.
int32_t checkCat(const SED_INT_VECTOR *c)
{
    // The count is tested first so that a short config never has values[0] read. The inner choice
    // then tells a short config (0) from a mode outside 0 to 3 (an error).
    if (c->count < kSedCatKind.minConfig || c->values[0] < kBatch || c->values[0] > kGroups)
        return c->count < kSedCatKind.minConfig ? 0 : TLV_SED_ERR_LAYER_CONFIG;
    // Group sizes are divisors in joinedShape and forward, but only in mode 3. The other modes
    // accept whatever stands there.
    if (c->values[0] != kGroups)
        return 1;
    const int32_t status = sed_layer_check_size(c->values[1]);
    return status == 1 ? sed_layer_check_size(c->values[2]) : status;
}

// The size is written even for a refused config, so the status decides whether it counts.
int32_t parseSizeCat(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return checkCat(c);
}

// The mode is still unknown here. It arrives with the model data in loadConcat, which must run
// before joinedShape.
int32_t parseConcat(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedConcatKind, config, sizeof(JoinParams), out);
}

int32_t parseCat(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkCat(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedCatKind, c, sizeof(JoinParams), out)) != 1)
        return status;
    *static_cast<JoinParams *>((*out)->params) = JoinParams{c->values[0], c->values[1], c->values[2]};
    return 1;
}

int32_t loadConcat(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<JoinParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<dim>");
    if (status != 1 || (status = sed_read_int(reader, &p->mode)) != 1)
        return status;
    // Joins along the batch or a fourth dimension have no forward: refuse them with the model.
    return p->mode == kFrames || p->mode == kFeatures ? 1 : TLV_SED_ERR_LAYER_CONFIG;
}

// The mode and groups came from the config, so only the tag is left to read.
int32_t loadCat(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<CAT_COMP>");
}

int32_t larger(int32_t a, int32_t b)
{
    return a > b ? a : b;
}

// The joined shape; 0 when the inputs cannot be joined.
int32_t joinedShape(const SED_LAYER *layer, const SED_BLOB *a, const SED_BLOB *b, SED_BLOB *y)
{
    const auto *p = static_cast<const JoinParams *>(layer->params);
    if (a->ndims != 3 || b->ndims != 3)
        return TLV_SED_ERR_LAYER_RANK;
    // Interleaved groups still widen the features, so mode 3 shares the shape rules of mode 2.
    const int32_t along = p->mode == kGroups ? kFeatures : p->mode;
    for (int32_t k = 0; k < 3; ++k)
        if (k != along && a->dims[k] != b->dims[k])
            return TLV_SED_ERR_SHAPE;
    // Both inputs must hold the same number of groups. With Ga = 2 and Gb = 1, widths 8 and 4 give
    // 4 groups each, while 6 and 4 give 3 against 4 and fail.
    if (p->mode == kGroups && (a->dims[2] % p->groupA != 0 || b->dims[2] % p->groupB != 0 ||
                               a->dims[2] / p->groupA != b->dims[2] / p->groupB))
        return TLV_SED_ERR_SHAPE;
    const bool frames = along == kFrames;
    // Unless frames are joined end to end, the inputs must run at the same nominal length to be
    // paired.
    if (!frames && a->nominal != b->nominal)
        return 0;
    sed_blob_shape_like(y, a, a->dims[2]);
    // Outside the joined dimension the two sizes are already known to be equal, so the larger is
    // simply that size.
    for (int32_t k = 0; k < 3; ++k)
        y->dims[k] = k == along ? a->dims[k] + b->dims[k] : larger(a->dims[k], b->dims[k]);
    // Only CAT adds up the nominal lengths. CONCAT along frames keeps the value
    // sed_blob_shape_like gave.
    if (frames && layer->type == SED_LAYER_CAT)
        y->nominal = a->nominal + b->nominal;
    return 1;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    // Rows are copied while both inputs are still being read, so the output may share a blob with
    // neither.
    if (layer->outputs[0] == layer->inputs[0] || layer->outputs[0] == layer->inputs[1])
        return TLV_SED_ERR_SHAPE;
    const int32_t status = joinedShape(layer, in[0], in[1], out[0]);
    if (status == 1)
        sed_count_output(stats, out[0]);
    return status;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    // Worked out again by the function memSize used, so the output created matches the one
    // counted.
    const int32_t status = joinedShape(layer, in[0], in[1], out[0]);
    return status == 1 ? sed_create_output(arenas, out[0], outSlots[0]) : status;
}

void copyRow(float *dst, const float *src, int32_t n)
{
    std::memcpy(dst, src, sizeof(float) * static_cast<size_t>(n));
}

// CAT mode 0: a's batch entries, then b's.
int32_t joinBatches(const SED_TENSOR *a, const SED_TENSOR *b, SED_TENSOR *y)
{
    if (a->dims[1] != b->dims[1] || a->dims[2] != b->dims[2])
        return 0;
    // Entries without frames have no rows to copy, and such a join is refused.
    if (a->dims[1] == 0)
        return TLV_SED_ERR_SHAPE;
    // A copy of a's header that only carries the joined dimensions. No row is read through it
    // here.
    SED_TENSOR shape = *a;
    shape.dims[0] = a->dims[0] + b->dims[0];
    const int32_t status = sed_output_like(y, &shape, a->dims[2]);
    const int32_t rowsA = sed_tensor_rows_of(a);
    // Rows are numbered across batch and frames: with a of 2 x 5 and b of 1 x 5, rows 0 to 9 come
    // from a and rows 10 to 14 from b's 0 to 4. A failed sed_output_like skips the loop.
    for (int32_t r = 0; status == 1 && r < sed_tensor_rows_of(&shape); ++r)
        copyRow(sed_row_f32(y, r), r < rowsA ? sed_row_f32(a, r) : sed_row_f32(b, r - rowsA), a->dims[2]);
    return status;
}

int32_t forward(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const JoinParams *>(layer->params);
    const SED_TENSOR *a = in[0];
    const SED_TENSOR *b = in[1];
    SED_TENSOR *y = out[0];
    if (a->rank != 3 || b->rank != 3)
        return TLV_SED_ERR_SHAPE;
    // Leaves before the test for equal batch sizes, which does not apply when batches are stacked.
    if (p->mode == kBatch)
        return joinBatches(a, b, y);
    if (a->dims[0] != b->dims[0])
        return TLV_SED_ERR_SHAPE;
    const int32_t along = p->mode == kGroups ? kFeatures : p->mode;
    const int32_t other = along == kFrames ? kFeatures : kFrames;
    // One input may be empty along the join, and the result is then the other one. Both empty is
    // an error.
    if (a->dims[other] != b->dims[other] || (a->dims[along] == 0 && b->dims[along] == 0))
        return TLV_SED_ERR_SHAPE;
    SED_TENSOR shape = *a;
    shape.dims[along] = a->dims[along] + b->dims[along];
    const int32_t status = sed_output_like(y, &shape, sed_inner(&shape));
    if (status != 1)
        return status;
    const int32_t batch = a->dims[0];
    const int32_t ta = a->dims[1];
    const int32_t tb = b->dims[1];
    const int32_t wa = a->dims[2];
    const int32_t wb = b->dims[2];
    for (int32_t n = 0; n < batch; ++n) {
        // Each batch entry takes ta + tb output rows: with ta = 3 and tb = 2, entry 1 starts at
        // row 5 and its frames from b at row 8.
        if (along == kFrames) {
            for (int32_t t = 0; t < ta; ++t)
                copyRow(sed_row_f32(y, n * (ta + tb) + t), sed_row_f32(a, n * ta + t), wa);
            for (int32_t t = 0; t < tb; ++t)
                copyRow(sed_row_f32(y, n * (ta + tb) + ta + t), sed_row_f32(b, n * tb + t), wb);
            continue;
        }
        for (int32_t t = 0; t < ta; ++t) {
            float *row = sed_row_f32(y, n * ta + t);
            const float *ra = sed_row_f32(a, n * ta + t);
            // ta also serves as b's frame count, because a join along features has required equal
            // frames above.
            const float *rb = sed_row_f32(b, n * ta + t);
            if (p->mode != kGroups || layer->type != SED_LAYER_CAT) {
                copyRow(row, ra, wa);
                copyRow(row + wa, rb, wb);
                continue;
            }
            // The widths are the same for every frame, so a mismatch shows at the first one,
            // before any row is written.
            if (wa % p->groupA != 0 || wb % p->groupB != 0 || wa / p->groupA != wb / p->groupB)
                return TLV_SED_ERR_SHAPE;
            // Ga = 2, Gb = 1 with widths 4 and 2 give a0 a1 b0 a2 a3 b1: group 1 starts at 3, and
            // its part from b lands at 5.
            for (int32_t k = 0; k < wa / p->groupA; ++k) {
                copyRow(row + k * (p->groupA + p->groupB), ra + k * p->groupA, p->groupA);
                copyRow(row + k * (p->groupA + p->groupB) + p->groupA, rb + k * p->groupB, p->groupB);
            }
        }
    }
    return 1;
}

} // namespace

// Shares memSize, create and forward with CAT. Where the two differ, those functions look at
// layer->type.
const SED_LAYER_KIND kSedConcatKind = {SED_LAYER_CONCAT, 2, 1, 0, parseSize, parseConcat, loadConcat,
                                       memSize, create, forward};
const SED_LAYER_KIND kSedCatKind = {SED_LAYER_CAT, 2, 1, 3, parseSizeCat, parseCat, loadCat, memSize, create, forward};
