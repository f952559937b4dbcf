// Recurrent kinds carrying a hidden state from frame to frame (batch of one): LSTM (gates input,
// forget, cell, output; all input products of a block in one gemm, the hidden product per frame), the
// LSTM cell (one step per frame from the state rows of its second and third inputs, which it
// overwrites with the new state),
// GRU (gates reset, update, new; optionally a reverse pass from a zero state) and SGRU (one weight
// over the sum of input and state, the reset gate scaling the whole new-gate pre-activation).

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_vec.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Runs the recurrences frame by frame, with one set of parse, load, sizing and create functions
// that branch on the kind, and a forward that checks the input and hands it to lstm, gru or sgru.
// Weights sit in gate sets made while parsing and filled by loadParams. The hidden and cell
// vectors persist between blocks until a first-block flag clears them, so blocks must be fed in
// order. The gate rows are scratch, rebuilt in each call. The LSTM cell uses the same code but
// takes its state from its inputs.
constexpr int32_t kLstmType = 15;
constexpr int32_t kCellType = 43;
constexpr int32_t kCellInputs = 3;

// One direction's parameters: input-to-hidden and hidden-to-hidden weights and biases.
struct GateSet {
    // Both weights have gates x H rows, and gate k owns rows k H to (k + 1) H - 1; the biases are
    // laid out the same way. SGRU leaves ih and ihBias unset, since its single weight and bias go
    // into hh and hhBias.
    SED_TENSOR *ih;
    SED_TENSOR *hh;
    SED_TENSOR *ihBias;
    SED_TENSOR *hhBias;
};

struct RecurrentParams {
    GateSet forward;
    // Its tensors exist only when bidirectional is set, so test that before using them.
    GateSet reverse; // GRU when bidirectional
    int32_t gates;   // 4 LSTM, 3 GRU and SGRU
    int32_t bidirectional;
};

struct RecurrentState {
    SED_TENSOR *gates;  // LSTM: frames x 4H (scratch); GRU, SGRU: two rows of 3H (scratch)
    SED_TENSOR *hidden; // H
    // Allocated whatever the kind; the bidirectional GRU uses it as the state of its reverse pass.
    SED_TENSOR *cell;   // LSTM: H
};

// Wraps n packed floats in a tensor header without copying them. The view owns nothing and must
// not outlive the data.
SED_TENSOR vectorView(float *data, int32_t n)
{
    SED_TENSOR v{};
    v.dims[0] = n;
    v.strides[0] = 1;
    v.rank = 1;
    v.capacity = -1;
    v.elemSize = 4;
    v.data = data;
    return v;
}

int32_t gatesOf(int32_t type)
{
    return type == SED_LAYER_LSTM || type == SED_LAYER_LSTM_CELL ? 4 : 3;
}

int32_t checkConfig(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *c)
{
    if (c->count < kind.minConfig)
        return 0;
    int32_t status = sed_layer_check_size(c->values[0]);
    if (status == 1)
        status = sed_layer_check_size(c->values[1]);
    // The third LSTM value selects the variant: 15 is the plain LSTM, 43 the cell, and it may be
    // left out.
    if (status == 1 && kind.type == SED_LAYER_LSTM && c->count == 3 && c->values[2] != kLstmType &&
        c->values[2] != kCellType)
        status = TLV_SED_ERR_LAYER_CONFIG;
    // SGRU adds input and state element by element, so the two widths must be equal.
    if (status == 1 && kind.type == SED_LAYER_SGRU && c->values[0] != c->values[1])
        status = TLV_SED_ERR_NET_DESC;
    // The product is formed in 64 bits and bounded so that the int32_t products of gates and H
    // elsewhere cannot overflow. With 4 gates, H may be at most 134217727.
    const int64_t rows = int64_t{gatesOf(kind.type)} * c->values[1];
    return status == 1 && rows > INT32_MAX / 4 ? TLV_SED_ERR_LAYER_CONFIG : status;
}

bool bidirectional(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *c)
{
    // Reads the third value, which the GRU's minimum count guarantees once checkConfig has passed;
    // call it only after that.
    return kind.type == SED_LAYER_GRU && c->values[2] != 0;
}

// Bytes of one set; SGRU has one weight (3H x H) and one bias.
uint64_t setBytes(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *c)
{
    // This must mirror createSet tensor for tensor, because the arena is sized from it. A GRU with
    // input width 40 and H = 64 needs a 192 x 40 matrix, a 192 x 64 matrix and two vectors of 192;
    // a bidirectional one needs that twice.
    const int32_t rows = gatesOf(kind.type) * c->values[1];
    if (kind.type == SED_LAYER_SGRU)
        return sed_tensor_mem_size(sed_shape(rows, c->values[1]), 4, true) + sed_vector_bytes(rows);
    return sed_tensor_mem_size(sed_shape(rows, c->values[0]), 4, true) +
           sed_tensor_mem_size(sed_shape(rows, c->values[1]), 4, true) + 2 * sed_vector_bytes(rows);
}

int32_t parseSizeKind(const SED_LAYER_KIND &kind, const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(kind, c);
    if (status != 1)
        return status;
    *bytes = kSedLayerRecordBytes + kSedAlign + setBytes(kind, c) * (bidirectional(kind, c) ? 2 : 1);
    return 1;
}

int32_t createSet(SED_ARENA *arena, const SED_LAYER_KIND &kind, const SED_INT_VECTOR *c, GateSet *set)
{
    const int32_t rows = gatesOf(kind.type) * c->values[1];
    int32_t status = 1;
    // SGRU skips both input tensors, just as setBytes leaves them out of the total.
    if (kind.type != SED_LAYER_SGRU)
        status = sed_tensor_create(arena, sed_shape(rows, c->values[0]), 4, true, &set->ih);
    if (status != 1 || (status = sed_tensor_create(arena, sed_shape(rows, c->values[1]), 4, true, &set->hh)) != 1)
        return status;
    if (kind.type != SED_LAYER_SGRU &&
        (status = sed_tensor_create(arena, sed_shape(rows), 4, false, &set->ihBias)) != 1)
        return status;
    return sed_tensor_create(arena, sed_shape(rows), 4, false, &set->hhBias);
}

int32_t parseKind(const SED_LAYER_KIND &kind, SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(kind, c);
    if (status != 1 || (status = sed_layer_new(arena, kind, c, sizeof(RecurrentParams), out)) != 1)
        return status;
    auto *p = static_cast<RecurrentParams *>((*out)->params);
    (*out)->dim0 = c->values[0];
    (*out)->dim1 = c->values[1];
    p->gates = gatesOf(kind.type);
    p->bidirectional = bidirectional(kind, c) ? 1 : 0;
    // The kind passed in decides the gate count and the layer type, so the LSTM and its cell
    // differ from here on only through the type.
    if ((status = createSet(arena, kind, c, &p->forward)) != 1)
        return status;
    return p->bidirectional ? createSet(arena, kind, c, &p->reverse) : 1;
}

int32_t readMatrix(SED_TOKEN_READER *reader, const char *tag, SED_TENSOR *t, int32_t rows, int32_t cols)
{
    int32_t status = sed_expect_tag(reader, tag);
    if (status != 1 || (status = sed_read_matrix(reader, t)) != 1)
        return status;
    // The matrix is read with its own dimensions, and a mismatch with the configured ones is
    // refused before a product can use it.
    return t->dims[0] == rows && t->dims[1] == cols ? 1 : TLV_SED_ERR_SHAPE;
}

int32_t readVector(SED_TOKEN_READER *reader, const char *tag, SED_TENSOR *t)
{
    const int32_t status = sed_expect_tag(reader, tag);
    return status == 1 ? sed_read_vector(reader, t) : status;
}

int32_t loadSet(SED_TOKEN_READER *reader, const SED_LAYER *layer, GateSet *set, bool reverse)
{
    // The reader moves forward only, so the order is fixed: input weight, hidden weight, input
    // bias, hidden bias. A failure skips the remaining reads and returns its status.
    const int32_t rows = static_cast<const RecurrentParams *>(layer->params)->gates * layer->dim1;
    int32_t status = readMatrix(reader, reverse ? "<IH_WEIGHT_REVERSE>" : "<IH_WEIGHT>", set->ih, rows, layer->dim0);
    if (status == 1)
        status = readMatrix(reader, reverse ? "<HH_WEIGHT_REVERSE>" : "<HH_WEIGHT>", set->hh, rows, layer->dim1);
    if (status == 1)
        status = readVector(reader, reverse ? "<IH_BIAS_REVERSE>" : "<IH_BIAS>", set->ihBias);
    return status == 1 ? readVector(reader, reverse ? "<HH_BIAS_REVERSE>" : "<HH_BIAS>", set->hhBias) : status;
}

int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<RecurrentParams *>(layer->params);
    if (layer->type == SED_LAYER_SGRU) {
        const int32_t status = readMatrix(reader, "<Weight>", p->forward.hh, 3 * layer->dim1, layer->dim1);
        return status == 1 ? readVector(reader, "<Bias>", p->forward.hhBias) : status;
    }
    const int32_t status = loadSet(reader, layer, &p->forward, false);
    // The reverse set follows the complete forward set in the model text.
    return status == 1 && p->bidirectional ? loadSet(reader, layer, &p->reverse, true) : status;
}

int32_t outputWidth(const SED_LAYER *layer)
{
    // A bidirectional row holds H forward values followed by H reverse values.
    return layer->dim1 * (static_cast<const RecurrentParams *>(layer->params)->bidirectional ? 2 : 1);
}

SED_SHAPE gateShape(const SED_LAYER *layer, int32_t frames)
{
    const int32_t width = static_cast<const RecurrentParams *>(layer->params)->gates * layer->dim1;
    // The LSTM kinds need a row per frame because the input products of the whole block are made
    // at once; the others reuse two rows for each frame. For 100 frames and H = 64 that is 100 x
    // 256 against 2 x 192.
    return layer->type == SED_LAYER_GRU || layer->type == SED_LAYER_SGRU ? sed_shape(2, width)
                                                                          : sed_shape(frames, width);
}

// The cell's state inputs: one row of H per frame of x.
int32_t checkCellState(const SED_LAYER *layer, SED_BLOB *const *in)
{
    // The kind's table entry asks for a single input, so the three that the cell needs are counted
    // here.
    if (layer->inputCount != kCellInputs)
        return TLV_SED_ERR_NET_DESC;
    for (int32_t k = 1; k < kCellInputs; ++k) {
        const SED_BLOB *state = in[k];
        // The output may not share a blob with either state. If it shared the cell's, writing
        // out[i] would replace the cell value just computed.
        if (state->ndims != 3 || state->dims[0] != 1 || state->dims[1] != in[0]->dims[1] ||
            state->dims[2] != layer->dim1 || layer->outputs[0] == layer->inputs[k])
            return TLV_SED_ERR_SHAPE;
    }
    return 1;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    int32_t status = sed_history_check_input(layer, in[0], layer->dim0);
    if (status == 1 && layer->type == SED_LAYER_LSTM_CELL)
        status = checkCellState(layer, in);
    if (status != 1)
        return status;
    sed_blob_shape_like(out[0], in[0], outputWidth(layer));
    sed_count_output(stats, out[0]);
    const uint64_t gates = sed_tensor_data_size(gateShape(layer, in[0]->dims[1]), 4, true);
    // Persistent memory covers the state record, the header of the gate tensor and the hidden and
    // cell vectors. The gate values themselves count as scratch.
    stats->persistent += kSedAlign + kSedAlign + 2 * sed_vector_bytes(layer->dim1);
    // Scratch is the largest need of any layer, not the sum, since no layer keeps its gate values
    // after its forward call.
    stats->scratch = gates > stats->scratch ? gates : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    sed_blob_shape_like(out[0], in[0], outputWidth(layer));
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    // The state pointer is handed over only after all allocations succeed, so a failure leaves the
    // caller's value as it was.
    auto *s = status == 1 ? static_cast<RecurrentState *>(sed_arena_alloc(&arenas->persistent, sizeof(RecurrentState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    if ((status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch, gateShape(layer, in[0]->dims[1]), 4,
                                          true, &s->gates)) != 1 ||
        (status = sed_tensor_create(&arenas->persistent, sed_shape(layer->dim1), 4, false, &s->hidden)) != 1 ||
        (status = sed_tensor_create(&arenas->persistent, sed_shape(layer->dim1), 4, false, &s->cell)) != 1)
        return status;
    *state = s;
    return 1;
}

// h' = z h + (1 - z) n over H values.
void blend(float *h, const float *z, const float *n, int32_t count)
{
    // z is the share of the old state that is kept: z = 0.75, h = 2 and n = -1 give 1.5 - 0.25 =
    // 1.25. Each value is read before it is replaced, so h can be updated in place.
    for (int32_t i = 0; i < count; ++i)
        h[i] = z[i] * h[i] + (1.0f - z[i]) * n[i];
}

// The LSTM, or with `hidden` and `cell` rows the cell: frame t starts from row t of both, which take the
// new state.
int32_t lstm(const SED_LAYER *layer, RecurrentState *s, const SED_TENSOR *x, SED_TENSOR *y, SED_TENSOR *cellHidden,
             SED_TENSOR *cellState)
{
    const GateSet &set = static_cast<const RecurrentParams *>(layer->params)->forward;
    const int32_t frames = x->dims[1];
    const int32_t h = layer->dim1;
    SED_TENSOR rows{};
    sed_tensor_view_2d(x, &rows);
    // The gate tensor was created for the planned number of frames and is set here to the number
    // in this block.
    int32_t status = sed_tensor_set_dim(s->gates, 0, frames);
    // Every gate row starts as the input bias, and the product of its frame with ih is added to
    // it. The fill has to come first, or it would wipe out the products.
    if (status != 1 || (status = sed_tensor_fill_rows(s->gates, set.ihBias)) != 1 ||
        (status = sed_tensor_gemm(&rows, false, set.ih, true, 1.0f, s->gates)) != 1)
        return status;
    for (int32_t t = 0; t < frames; ++t) {
        // The plain LSTM points at the same two vectors for every frame, so state flows from one
        // frame to the next. The cell points at row t of its inputs, so its frames do not depend
        // on one another.
        float *hidden = cellHidden ? sed_row_f32(cellHidden, t) : sed_f32(s->hidden);
        float *cell = cellState ? sed_row_f32(cellState, t) : sed_f32(s->cell);
        const SED_TENSOR hiddenView = vectorView(hidden, h);
        float *g = sed_f32(s->gates) + static_cast<int64_t>(t) * s->gates->strides[0];
        SED_TENSOR gateView = vectorView(g, 4 * h);
        for (int32_t i = 0; i < 4 * h; ++i)
            g[i] += sed_f32(set.hhBias)[i];
        // This product cannot be batched like the input one, because the hidden vector is the
        // output of the previous frame. The final factor of 1 keeps the biases and input product
        // already in the row.
        if ((status = sed_tensor_gemv(&gateView, 1.0f, set.hh, &hiddenView, 1.0f)) != 1)
            return status;
        float *out = sed_row_f32(y, t);
        for (int32_t i = 0; i < h; ++i) {
            const float input = sed_sigmoid(g[i]);
            const float forget = sed_sigmoid(g[h + i]);
            const float candidate = std::tanh(g[2 * h + i]);
            const float output = sed_sigmoid(g[3 * h + i]);
            // The cell is updated before the output, which must see the new value. With input 0.5,
            // candidate 0.8, forget 0.9 and an old cell of 2, the new cell is 0.4 + 1.8 = 2.2.
            cell[i] = input * candidate + forget * cell[i];
            out[i] = output * std::tanh(cell[i]);
        }
        // The output becomes the hidden state for the next frame; for the cell kind this writes it
        // back into row t of the second input.
        std::memcpy(hidden, out, sizeof(float) * static_cast<size_t>(h));
    }
    return 1;
}

// One GRU step of `set` on input row x into out (H values), with gx and gh the two gate rows.
int32_t gruStep(const GateSet &set, int32_t h, const float *x, int32_t width, float *hidden, float *gx, float *gh,
                float *out)
{
    // The view's data pointer is not const, hence the cast; the product only reads the row.
    const SED_TENSOR input = vectorView(const_cast<float *>(x), width);
    const SED_TENSOR state = vectorView(hidden, h);
    SED_TENSOR inputGates = vectorView(gx, 3 * h);
    SED_TENSOR hiddenGates = vectorView(gh, 3 * h);
    // A factor of 0 discards what the previous step left in the gate rows.
    int32_t status = sed_tensor_gemv(&inputGates, 1.0f, set.ih, &input, 0.0f);
    if (status != 1 || (status = sed_tensor_gemv(&hiddenGates, 1.0f, set.hh, &state, 0.0f)) != 1)
        return status;
    const float *bi = sed_f32(set.ihBias);
    const float *bh = sed_f32(set.hhBias);
    for (int32_t i = 0; i < h; ++i) {
        const float reset = sed_sigmoid(gx[i] + bi[i] + gh[i] + bh[i]);
        const float update = sed_sigmoid(gx[h + i] + bi[h + i] + gh[h + i] + bh[h + i]);
        // Reset scales only the hidden half, after its matrix product and with its bias included.
        // The hidden product can therefore be made once for all three gates, before reset is
        // known.
        const float candidate = std::tanh(gx[2 * h + i] + bi[2 * h + i] + reset * (gh[2 * h + i] + bh[2 * h + i]));
        // The first H slots of both rows are reused for the update gate and the candidate. Slot i
        // has already been consumed, and later turns read only slots above i, so nothing still
        // needed is lost.
        gx[i] = update;
        gh[i] = candidate;
    }
    // The blend overwrites the state, so it must wait until both gate products have used the old
    // one.
    blend(hidden, gx, gh, h);
    std::memcpy(out, hidden, sizeof(float) * static_cast<size_t>(h));
    return 1;
}

int32_t gru(const SED_LAYER *layer, RecurrentState *s, const SED_TENSOR *x, SED_TENSOR *y)
{
    const auto *p = static_cast<const RecurrentParams *>(layer->params);
    const int32_t frames = x->dims[1];
    const int32_t h = layer->dim1;
    float *gx = sed_f32(s->gates);
    // The second gate row begins one stride after the first, not necessarily 3 H floats.
    float *gh = gx + s->gates->strides[0];
    int32_t status = 1;
    // The forward pass continues from the hidden state of the previous block and stops at the
    // first failing step.
    for (int32_t t = 0; t < frames && status == 1; ++t)
        status = gruStep(p->forward, h, sed_row_f32(x, t), layer->dim0, sed_f32(s->hidden), gx, gh, sed_row_f32(y, t));
    if (status != 1 || !p->bidirectional)
        return status;
    // The reverse pass starts from a zero state in every block; the forward state is kept aside.
    float *reverseState = sed_f32(s->cell);
    std::memset(reverseState, 0, sizeof(float) * static_cast<size_t>(h));
    // Frames run from last to first and write the second half of each row. This pass reads x again
    // after the forward pass has filled y, so the two must not share memory.
    for (int32_t t = frames - 1; t >= 0 && status == 1; --t)
        status = gruStep(p->reverse, h, sed_row_f32(x, t), layer->dim0, reverseState, gx, gh, sed_row_f32(y, t) + h);
    return status;
}

int32_t sgru(const SED_LAYER *layer, RecurrentState *s, const SED_TENSOR *x, SED_TENSOR *y)
{
    const GateSet &set = static_cast<const RecurrentParams *>(layer->params)->forward;
    const int32_t h = layer->dim1;
    float *g = sed_f32(s->gates);
    float *u = g + s->gates->strides[0];
    float *hidden = sed_f32(s->hidden);
    const float *bias = sed_f32(set.hhBias);
    for (int32_t t = 0; t < x->dims[1]; ++t) {
        const float *row = sed_row_f32(x, t);
        // Row u first holds the sum of input and state. This works because checkConfig made both
        // widths equal.
        for (int32_t i = 0; i < h; ++i)
            u[i] = row[i] + hidden[i];
        const SED_TENSOR sum = vectorView(u, h);
        SED_TENSOR gates = vectorView(g, 3 * h);
        const int32_t status = sed_tensor_gemv(&gates, 1.0f, set.hh, &sum, 0.0f);
        if (status != 1)
            return status;
        for (int32_t i = 0; i < h; ++i) {
            const float reset = sed_sigmoid(g[i] + bias[i]);
            const float update = sed_sigmoid(g[h + i] + bias[h + i]);
            // The product has already consumed the sum, so u can take the candidate. Reset scales
            // bias and product together inside the tanh: reset 0.5 with a pre-activation of 1.2
            // gives tanh(0.6), about 0.537.
            u[i] = std::tanh(reset * (g[2 * h + i] + bias[2 * h + i]));
            // Gate slot i is overwritten only after reset has been taken from it; the other two
            // gates lie at H and beyond.
            g[i] = update;
        }
        blend(hidden, g, u, h);
        std::memcpy(sed_row_f32(y, t), hidden, sizeof(float) * static_cast<size_t>(h));
    }
    return 1;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    auto *s = static_cast<RecurrentState *>(state);
    const SED_TENSOR *x = in[0];
    // The state holds one hidden vector, so a batch of more than one sequence is refused with 0.
    if (x->rank != 3 || x->dims[0] != 1 || sed_inner(x) != layer->dim0)
        return 0;
    // Clearing happens before the empty-block return below, so an empty first block still resets
    // the state.
    if (flags[kSedFirstBlock]) {
        sed_tensor_zero(s->hidden);
        sed_tensor_zero(s->cell);
    }
    const int32_t status = sed_output_like(out[0], x, outputWidth(layer));
    // An empty block gives an empty output and success, and the recurrence does not run.
    if (status != 1 || x->dims[1] == 0)
        return status;
    if (layer->type == SED_LAYER_LSTM)
        return lstm(layer, s, x, out[0], nullptr, nullptr);
    if (layer->type == SED_LAYER_LSTM_CELL) {
        // The state inputs are checked again against the actual frame count, since lstm indexes a
        // row of each for every frame.
        for (int32_t k = 1; k < kCellInputs; ++k)
            if (in[k]->rank != 3 || in[k]->dims[0] != 1 || in[k]->dims[1] != x->dims[1] ||
                sed_inner(in[k]) != layer->dim1)
                return 0;
        return lstm(layer, s, x, out[0], in[1], in[2]);
    }
    return layer->type == SED_LAYER_GRU ? gru(layer, s, x, out[0]) : sgru(layer, s, x, out[0]);
}

int32_t parseSizeLstm(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    // This sizes the cell as well: both kinds have 4 gates and the same tensors.
    return parseSizeKind(kSedLstmKind, c, bytes);
}
int32_t parseSizeGru(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    return parseSizeKind(kSedGruKind, c, bytes);
}
int32_t parseSizeSgru(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    return parseSizeKind(kSedSgruKind, c, bytes);
}
int32_t parseLstm(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    // Only a configuration of exactly three values ending in 43 selects the cell; the rest become
    // the plain LSTM.
    const bool cell = c->count == 3 && c->values[2] == kCellType;
    return parseKind(cell ? kSedLstmCellKind : kSedLstmKind, arena, c, out);
}
int32_t parseGru(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    return parseKind(kSedGruKind, arena, c, out);
}
int32_t parseSgru(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    return parseKind(kSedSgruKind, arena, c, out);
}

} // namespace

const SED_LAYER_KIND kSedLstmKind = {SED_LAYER_LSTM, 1, 1, 2, parseSizeLstm, parseLstm,
                                     loadParams, memSize, create, forward};
// Reached by type only: the LSTM tags parse into it when the configuration asks for type 43.
const SED_LAYER_KIND kSedLstmCellKind = {SED_LAYER_LSTM_CELL, 1, 1, 3, parseSizeLstm, parseLstm,
                                         loadParams, memSize, create, forward};
// The minimum of three values covers the direction flag that bidirectional reads.
const SED_LAYER_KIND kSedGruKind = {SED_LAYER_GRU, 1, 1, 3, parseSizeGru, parseGru,
                                    loadParams, memSize, create, forward};
const SED_LAYER_KIND kSedSgruKind = {SED_LAYER_SGRU, 1, 1, 2, parseSizeSgru, parseSgru,
                                     loadParams, memSize, create, forward};
