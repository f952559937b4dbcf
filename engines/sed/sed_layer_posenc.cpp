// Positional encodings: POSENC adds rows of the table Pe to the scaled frames, from a position that
// restarts with the first block and may advance by a step per block; RELPOSENC scales the frames and
// gives the table's last rows as its second output.

#include "engines/sed/sed_layer_kinds.h"

#include <cstring>

namespace {

// Scales frames of width dim0 and pairs them with rows of a table that holds dim1 positions. Both
// kinds share parsing, loading and sizing, and branch on the layer type where their outputs or
// state differ. POSENC adds the table rows in place and keeps its position in persistent state, so
// its blocks must arrive in order, starting with one flagged as first. RELPOSENC keeps no state
// and copies the table rows to a second output.
struct PosencParams {
    SED_TENSOR *table; // L x D, first: the table kinds keep it there
    float scale;
    int32_t advance;
    int32_t step;
};

struct PosencState {
    int32_t position;
};

int32_t parseSize(const SED_INT_VECTOR *config, uint64_t *bytes)
{
    return sed_table_kind_size(kSedPosencKind, config, true, bytes);
}

int32_t parseKind(const SED_LAYER_KIND &kind, SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    const int32_t status = sed_table_kind_parse(arena, kind, config, true, sizeof(PosencParams), out);
    if (status != 1)
        return status;
    // Advance and step are set only by a configuration of exactly four values; with any other
    // count they stay as the table helper left them.
    if (config->count == 4) {
        auto *p = static_cast<PosencParams *>((*out)->params);
        p->advance = config->values[2];
        p->step = config->values[3];
    }
    return 1;
}

int32_t parseAbsolute(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return parseKind(kSedPosencKind, arena, config, out);
}

int32_t parseRelative(SED_ARENA *arena, const SED_INT_VECTOR *config, SED_LAYER **out)
{
    return parseKind(kSedRelPosencKind, arena, config, out);
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<PosencParams *>(layer->params);
    int32_t status = sed_read_tagged_float(reader, "<Xscale>", &p->scale);
    if (status != 1 || (status = sed_expect_tag(reader, "<Pe>")) != 1 ||
        (status = sed_read_matrix(reader, p->table)) != 1)
        return status;
    // The matrix brings its own dimensions, so they are compared with the configured ones. The
    // forward functions test positions against dim1, not against the table, and would read past it
    // if the two differed.
    return p->table->dims[0] == layer->dim1 && p->table->dims[1] == layer->dim0 ? 1 : TLV_SED_ERR_SHAPE;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_mem_size_keep_width(layer, in, out, stats);
    if (status != 1)
        return status;
    if (layer->type == SED_LAYER_POSENC) {
        // Room for PosencState, which is persistent because the position must survive from block
        // to block.
        stats->persistent += kSedAlign;
        return 1;
    }
    // The second output is filled with table rows, which would destroy the input or the scaled
    // frames if it shared a blob with them.
    if (layer->outputs[1] == layer->inputs[0] || layer->outputs[1] == layer->outputs[0])
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[1], in[0], layer->dim0);
    sed_count_output(stats, out[1]);
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    *state = nullptr;
    int32_t status = sed_create_width(arenas, layer, in, out, layer->dim0, outSlots);
    if (status != 1)
        return status;
    // The position is not set here; forwardAbsolute zeroes it at the first block.
    if (layer->type == SED_LAYER_POSENC)
        return (*state = sed_arena_alloc(&arenas->persistent, sizeof(PosencState))) ? 1 : TLV_SED_ERR_NO_MEMORY;
    sed_blob_shape_like(out[1], in[0], layer->dim0);
    return sed_create_output(arenas, out[1], outSlots[1]);
}

// y = scale x for every row; refuses another width.
int32_t scaled(const SED_LAYER *layer, const SED_TENSOR *x, SED_TENSOR *y)
{
    const float scale = static_cast<const PosencParams *>(layer->params)->scale;
    const int32_t d = layer->dim0;
    if (x->rank != 3 || sed_inner(x) != d)
        return 0;
    return sed_forward_rows(x, y, d, [scale, d](float *yr, const float *xr) {
        for (int32_t j = 0; j < d; ++j)
            yr[j] = scale * xr[j];
    });
}

int32_t forwardAbsolute(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in,
                        SED_TENSOR *const *out)
{
    const auto *p = static_cast<const PosencParams *>(layer->params);
    auto *s = static_cast<PosencState *>(state);
    if (flags[kSedFirstBlock])
        s->position = 0;
    const int32_t frames = in[0]->dims[1];
    // The sum is taken in 64 bits so that it cannot wrap before the comparison. With a table of
    // 5000 rows and position 4990, 10 frames fit and 11 are refused. A negative step can bring the
    // position below zero, which is refused too.
    if (in[0]->rank != 3 || static_cast<int64_t>(s->position) + frames > layer->dim1 || s->position < 0)
        return 0;
    const int32_t status = scaled(layer, in[0], out[0]);
    if (status != 1)
        return status;
    const int32_t d = layer->dim0;
    for (int32_t r = 0; r < sed_tensor_rows_of(out[0]); ++r) {
        float *y = sed_row_f32(out[0], r);
        // The modulo restarts the position for each batch entry: with 3 frames and position 5,
        // output rows 0 to 5 take table rows 5, 6, 7, 5, 6, 7. With no frames there are no rows,
        // so the modulo is not reached.
        const float *pe = sed_row_f32(p->table, s->position + r % frames);
        for (int32_t j = 0; j < d; ++j)
            y[j] += pe[j];
    }
    // The position moves by the configured step, not by the number of frames: a step of 8 with
    // blocks of 10 frames uses rows 0 to 9, then 8 to 17. A refused block leaves it unchanged.
    if (p->advance)
        s->position += p->step;
    return 1;
}

int32_t forwardRelative(SED_LAYER *layer, void *, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const PosencParams *>(layer->params);
    // A wrong rank becomes -1, so the test below covers rank and table length together.
    const int32_t rows = in[0]->rank == 3 ? sed_tensor_rows_of(in[0]) : -1;
    if (rows < 0 || rows > layer->dim1)
        return 0;
    int32_t status = scaled(layer, in[0], out[0]);
    if (status != 1 || (status = sed_output_like(out[1], in[0], layer->dim0)) != 1)
        return status;
    // The table is aligned at its end: for dim1 = 100 and 4 input rows, rows 96 to 99 are copied
    // in order.
    for (int32_t r = 0; r < rows; ++r)
        std::memcpy(sed_row_f32(out[1], r), sed_row_f32(p->table, layer->dim1 - rows + r),
                    sizeof(float) * static_cast<size_t>(layer->dim0));
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedPosencKind = {SED_LAYER_POSENC, 1, 1, 2, parseSize, parseAbsolute,
                                       loadParams, memSize, create, forwardAbsolute};
const SED_LAYER_KIND kSedRelPosencKind = {SED_LAYER_RELPOSENC, 1, 2, 2, parseSize, parseRelative,
                                          loadParams, memSize, create, forwardRelative};
