// Multi-head attention: queries from x, keys and values from y (batch row 0 for every row in mode 0,
// per batch row in mode 1) or from x with relative positions from y (mode 2, with the two learned
// position biases and the relative shift); scores scaled by 1 / sqrt(w), softmax per query, the
// joined heads projected back.

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_kinds.h"
#include "engines/sed/sed_tensor_ops.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// Every other mode value takes the plain path with keys and values from y. Since the batch must be
// 1, modes 0 and 1 compute the same thing.
constexpr int32_t kRelative = 2;
constexpr uint32_t kMaskBits = 0xFEB0DE65u; // -1.1754943e38

// Indexes the weights, the biases and the tag tables in loadParams, so this order is also the
// order in which the parameters are read.
enum Weight { kQuery, kKey, kValue, kOut, kWeights };

struct AttentionParams {
    SED_TENSOR *weight[kWeights]; // D x Din
    SED_TENSOR *bias[kWeights];   // D, with the bias flag
    SED_TENSOR *position;         // Pw x Dp (mode 2)
    SED_TENSOR *positionBias;     // Pw (mode 2 with its flag)
    SED_TENSOR *biasU;            // h x w (mode 2)
    SED_TENSOR *biasV;
    int32_t hasBias;
    int32_t hasPositionBias;
    int32_t mode;
    int32_t heads;
    int32_t headWidth;
    int32_t queryLength;
    int32_t mask;
};

// The first five serve all modes and the rest belong to mode 2. workCount uses kP as the count for
// the other modes, so an entry needed by all must stand before it.
enum Work { kQ, kK, kV, kScores, kContext, kP, kQu, kQv, kAc, kBd, kPadded, kShifted, kWorkCount };

// The tensor records lie in persistent memory but their data in scratch, so no values may be
// expected to survive from one block to the next.
struct AttentionState {
    SED_TENSOR *work[kWorkCount];
};

// Configuration: [0] Din, [1] D, [2] bias flag, [3] mode, [4] Dp, [5] Pw, [6] position bias flag,
// [7] and [8] rows and columns of biasU and biasV, and an optional [9] mask flag. The sizes from
// [4] on are checked only in mode 2, the only mode that builds tensors from them.
int32_t checkConfig(const SED_INT_VECTOR *c)
{
    if (c->count < kSedAttentionKind.minConfig)
        return 0;
    int32_t status = sed_layer_check_size(c->values[0]);
    if (status == 1)
        status = sed_layer_check_size(c->values[1]);
    if (status == 1 && c->values[3] == kRelative)
        for (int32_t i : {4, 5, 7, 8})
            if (status == 1)
                status = sed_layer_check_size(c->values[i]);
    return status;
}

uint64_t matrixBytes(int32_t rows, int32_t cols)
{
    return sed_tensor_mem_size(sed_shape(rows, cols), 4, true);
}

int32_t parseSize(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkConfig(c);
    if (status != 1)
        return status;
    const int32_t *v = c->values;
    // The sum must follow the allocations of parse exactly. One kSedAlign pays for
    // AttentionParams: with 8-byte pointers its 12 pointers and 7 ints take 124 bytes, padded to
    // 128, so one more pointer would no longer fit in a 128-byte unit.
    uint64_t total = kSedLayerRecordBytes + kSedAlign + 4 * matrixBytes(v[1], v[0]);
    if (v[2])
        total += 4 * sed_vector_bytes(v[1]);
    if (v[3] == kRelative)
        total += matrixBytes(v[5], v[4]) + 2 * matrixBytes(v[7], v[8]) + (v[6] ? sed_vector_bytes(v[5]) : 0);
    *bytes = total;
    return matrixBytes(v[1], v[0]) > 0 ? 1 : 0;
}

int32_t parse(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkConfig(c);
    // The record is written straight to *out, so after a later failure *out may already be set;
    // the status alone tells whether the layer is complete.
    if (status != 1 || (status = sed_layer_new(arena, kSedAttentionKind, c, sizeof(AttentionParams), out)) != 1)
        return status;
    auto *p = static_cast<AttentionParams *>((*out)->params);
    const int32_t *v = c->values;
    (*out)->dim0 = v[0];
    (*out)->dim1 = v[1];
    p->hasBias = v[2];
    p->mode = v[3];
    p->hasPositionBias = v[3] == kRelative ? v[6] : 0;
    // Masking is on only for a configuration of exactly ten ints whose last is 1.
    p->mask = c->count == 10 && v[9] == 1 ? 1 : 0;
    for (int32_t k = 0; k < kWeights && status == 1; ++k)
        status = sed_tensor_create(arena, sed_shape(v[1], v[0]), 4, true, &p->weight[k]);
    if (status == 1 && p->mode == kRelative &&
        ((status = sed_tensor_create(arena, sed_shape(v[5], v[4]), 4, true, &p->position)) != 1 ||
         (status = sed_tensor_create(arena, sed_shape(v[7], v[8]), 4, true, &p->biasU)) != 1 ||
         (status = sed_tensor_create(arena, sed_shape(v[7], v[8]), 4, true, &p->biasV)) != 1))
        return status;
    for (int32_t k = 0; k < kWeights && p->hasBias && status == 1; ++k)
        status = sed_tensor_create(arena, sed_shape(v[1]), 4, false, &p->bias[k]);
    if (status == 1 && p->hasPositionBias)
        status = sed_tensor_create(arena, sed_shape(v[5]), 4, false, &p->positionBias);
    return status;
}

int32_t readWeight(SED_TOKEN_READER *reader, const char *tag, SED_TENSOR *t, int32_t rows, int32_t cols)
{
    int32_t status = sed_expect_tag(reader, tag);
    if (status != 1 || (status = sed_read_matrix(reader, t)) != 1)
        return status;
    return t->dims[0] == rows && t->dims[1] == cols ? 1 : TLV_SED_ERR_SHAPE;
}

int32_t readBias(SED_TOKEN_READER *reader, const char *tag, SED_TENSOR *t)
{
    const int32_t status = sed_expect_tag(reader, tag);
    return status == 1 ? sed_read_vector(reader, t) : status;
}

// Reads in the fixed order of the stream: three header ints, then each weight followed directly by
// its bias, then the position parameters in mode 2. Each step runs only while status is 1, so the
// first error stops the reading and is returned.
int32_t loadParams(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<AttentionParams *>(layer->params);
    const int32_t *v = layer->config.values;
    int32_t status = sed_expect_tag(reader, "<q_len>");
    if (status == 1)
        status = sed_read_int(reader, &p->queryLength);
    if (status == 1 && (status = sed_expect_tag(reader, "<heads>")) == 1)
        status = sed_read_int(reader, &p->heads);
    if (status == 1 && (status = sed_expect_tag(reader, "<heads_dim>")) == 1)
        status = sed_read_int(reader, &p->headWidth);
    if (status == 1)
        status = sed_expect_tag(reader, "<MultiheadAttention>");
    const char *weights[kWeights] = {"<Q_weight>", "<K_weight>", "<V_weight>", "<Linearout_weight>"};
    const char *biases[kWeights] = {"<Q_bias>", "<K_bias>", "<V_bias>", "<Linearout_Bias>"};
    for (int32_t k = 0; k < kWeights && status == 1; ++k) {
        status = readWeight(reader, weights[k], p->weight[k], v[1], v[0]);
        if (status == 1 && p->hasBias)
            status = readBias(reader, biases[k], p->bias[k]);
    }
    if (status == 1 && p->mode == kRelative) {
        status = readWeight(reader, "<P_weight>", p->position, v[5], v[4]);
        if (status == 1 && p->hasPositionBias)
            status = readBias(reader, "<P_bias>", p->positionBias);
        if (status == 1)
            status = readWeight(reader, "<Pos_bias_u_weight>", p->biasU, v[7], v[8]);
        if (status == 1)
            status = readWeight(reader, "<Pos_bias_v_weight>", p->biasV, v[7], v[8]);
    }
    // Only a fully read layer is checked further. The heads must tile D exactly: D = 256 accepts 4
    // heads of 64 and refuses 4 of 60. The product is taken in 64 bits so that large values cannot
    // wrap into a match.
    if (status != 1)
        return status;
    // Heads must split the model width, the output projection needs Din = D, and in mode 2 the
    // position biases are one row of w per head and the positions as wide as the model.
    if (p->heads <= 0 || p->headWidth <= 0 || int64_t{p->heads} * p->headWidth != v[1] || v[0] != v[1] ||
        (p->mode == kRelative && (v[7] != p->heads || v[8] != p->headWidth || v[5] != v[1])))
        return TLV_SED_ERR_LAYER_CONFIG;
    return 1;
}

// The work shapes of a block of tq queries and tk keys (batch of one).
SED_SHAPE workShape(const SED_LAYER *layer, int32_t which, int32_t tq, int32_t tk)
{
    const int32_t d = layer->dim1;
    switch (which) {
    case kQ:
    case kContext:
    case kQu:
    case kQv:
        return sed_shape(tq, d);
    case kK:
    case kV:
        return sed_shape(tk, d);
    case kScores:
        return sed_shape(tq, tk);
    case kP:
        return sed_shape(tk, d);
    case kAc:
    case kBd:
        return sed_shape(tq, tq);
    case kPadded:
        return sed_shape(tq, tq + 1);
    default:
        return sed_shape(tq + 1, tq);
    }
}

int32_t workCount(const SED_LAYER *layer)
{
    return static_cast<const AttentionParams *>(layer->params)->mode == kRelative ? kWorkCount : kP;
}

int32_t checkInputs(const SED_LAYER *layer, const SED_BLOB *x, const SED_BLOB *y)
{
    const auto *p = static_cast<const AttentionParams *>(layer->params);
    int32_t status = sed_layer_check_rank(x, 3);
    if (status == 1)
        status = sed_layer_check_rank(y, 3);
    if (status == 1)
        status = sed_layer_check_width(x, layer->dim0);
    // y carries positions of width Dp in mode 2 and frames of width Din otherwise.
    if (status == 1)
        status = sed_layer_check_width(y, p->mode == kRelative ? layer->config.values[4] : layer->dim0);
    // Mode 2 needs one position per frame, because its content and position scores are both tq x
    // tq and are added.
    if (status == 1 && (x->dims[0] != 1 || y->dims[0] != 1 || (p->mode == kRelative && y->dims[1] != x->dims[1])))
        status = TLV_SED_ERR_SHAPE;
    // create makes an output tensor in every case, so the output blob may be neither input.
    if (status == 1 && (layer->outputs[0] == layer->inputs[0] || layer->outputs[0] == layer->inputs[1]))
        status = TLV_SED_ERR_SHAPE;
    return status;
}

int32_t memSize(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = checkInputs(layer, in[0], in[1]);
    if (status != 1)
        return status;
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    sed_count_output(stats, out[0]);
    uint64_t scratch = 0;
    // Each work tensor costs one aligned record in persistent and its data in scratch. create must
    // loop over the same tensors with the same shapes.
    for (int32_t k = 0; k < workCount(layer); ++k) {
        stats->persistent += kSedAlign;
        scratch += sed_tensor_data_size(workShape(layer, k, in[0]->dims[1], in[1]->dims[1]), 4, true);
    }
    stats->persistent += kSedAlign;
    // Scratch is rewound after each layer, so layers share it and only the largest need counts: a
    // layer of 40 KB after one of 64 KB leaves 64 KB. Persistent needs add up instead.
    stats->scratch = scratch > stats->scratch ? scratch : stats->scratch;
    return 1;
}

int32_t create(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
               SED_TENSOR **const *outSlots)
{
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<AttentionState *>(sed_arena_alloc(&arenas->persistent, sizeof(AttentionState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    for (int32_t k = 0; k < workCount(layer) && status == 1; ++k)
        status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                         workShape(layer, k, in[0]->dims[1], in[1]->dims[1]), 4, true, &s->work[k]);
    *state = s;
    return status;
}

// A view of rows [row, row + rows) and columns [column, column + cols) of a rank-2 tensor.
SED_TENSOR block(const SED_TENSOR *t, int32_t row, int32_t rows, int32_t column, int32_t cols)
{
    // The copied header keeps the strides of t, so rows still step over the full width and writes
    // through the view land in t. With heads of width 64, head 2 starts at column 128.
    SED_TENSOR v = *t;
    v.dims[0] = rows;
    v.dims[1] = cols;
    v.capacity = -1;
    v.data = sed_f32(t) + static_cast<int64_t>(row) * t->strides[0] + column;
    return v;
}

// out = source W^T (+ bias in every row); out takes source's rows.
int32_t project(const SED_TENSOR *source, const SED_TENSOR *weight, const SED_TENSOR *bias, SED_TENSOR *out)
{
    // Work tensors are shaped for the planned block; here the row count follows the current one,
    // and a count the tensor refuses ends the call.
    int32_t status = sed_tensor_set_dim(out, 0, source->dims[0]);
    if (status != 1)
        return status;
    // The product below is added with beta 1, so the rows must first hold the bias or zero, not
    // the values of an earlier use.
    if (bias)
        status = sed_tensor_fill_rows(out, bias);
    else
        sed_tensor_zero(out);
    return status == 1 ? sed_tensor_gemm(source, false, weight, true, 1.0f, out) : status;
}

// Scales, masks and normalises the scores, then context = scores values.
int32_t attend(const AttentionParams *p, SED_TENSOR *scores, const SED_TENSOR *values, SED_TENSOR *context)
{
    const float scale = static_cast<float>(1.0 / std::sqrt(static_cast<double>(p->headWidth)));
    int32_t status = sed_tensor_scale(scores, scale);
    // Masks the last key for every query. This has to happen before the softmax: the huge negative
    // score then gets a weight of zero beside ordinary scores, and the other keys share the whole
    // sum of 1.
    if (status == 1 && p->mask) {
        float masked = 0.0f;
        std::memcpy(&masked, &kMaskBits, sizeof(masked));
        for (int32_t r = 0; r < scores->dims[0]; ++r)
            sed_row_f32(scores, r)[scores->dims[1] - 1] = masked;
    }
    if (status == 1)
        status = sed_tensor_softmax_to(scores, scores);
    // (tq x tk) times (tk x w) gives tq x w. context is a view of one head's columns in the joined
    // tensor, so the heads need no separate joining step.
    return status == 1 ? sed_tensor_gemm(scores, false, values, false, 0.0f, context) : status;
}

// Relative positions: AC = (Q + u) K^T plus the shifted BD = (Q + v) P^T.
int32_t relativeScores(const AttentionParams *p, SED_TENSOR **w, int32_t head, int32_t tq, SED_TENSOR *scores)
{
    const int32_t hw = p->headWidth;
    SED_TENSOR q = block(w[kQ], 0, tq, head * hw, hw);
    SED_TENSOR k = block(w[kK], 0, tq, head * hw, hw);
    SED_TENSOR pos = block(w[kP], 0, tq, head * hw, hw);
    // qu and qv are rewritten for each head and so use the first w columns, while q, k and pos
    // pick the head's own columns.
    SED_TENSOR qu = block(w[kQu], 0, tq, 0, hw);
    SED_TENSOR qv = block(w[kQv], 0, tq, 0, hw);
    const float *u = sed_row_f32(p->biasU, head);
    const float *v = sed_row_f32(p->biasV, head);
    for (int32_t r = 0; r < tq; ++r)
        for (int32_t j = 0; j < hw; ++j) {
            sed_row_f32(&qu, r)[j] = sed_row_f32(&q, r)[j] + u[j];
            sed_row_f32(&qv, r)[j] = sed_row_f32(&q, r)[j] + v[j];
        }
    SED_TENSOR ac = block(w[kAc], 0, tq, 0, tq);
    SED_TENSOR bd = block(w[kBd], 0, tq, 0, tq);
    int32_t status = sed_tensor_gemm(&qu, false, &k, true, 0.0f, &ac);
    if (status != 1 || (status = sed_tensor_gemm(&qv, false, &pos, true, 0.0f, &bd)) != 1)
        return status;
    // Shift: BD' row r, column c is element (r + 1) tq + c of the rows of [0 | BD] read in order.
    for (int32_t r = 0; r < tq; ++r)
        for (int32_t c = 0; c < tq; ++c) {
            // With tq = 3 the padded rows have four elements: r = 0 reads flat 3, 4, 5, that is
            // BD[0][2], padding, BD[1][0]; r = 2 reads 9, 10, 11, that is BD[2][0] to BD[2][2].
            // The last index is tq (tq + 1) - 1, so row stays below tq.
            const int64_t flat = static_cast<int64_t>(r + 1) * tq + c;
            const int32_t row = static_cast<int32_t>(flat / (tq + 1));
            const int32_t column = static_cast<int32_t>(flat % (tq + 1));
            const float shifted = column == 0 ? 0.0f : sed_row_f32(&bd, row)[column - 1];
            sed_row_f32(scores, r)[c] = sed_row_f32(&ac, r)[c] + shifted;
        }
    return 1;
}

int32_t forward(SED_LAYER *layer, void *state, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const AttentionParams *>(layer->params);
    SED_TENSOR **w = static_cast<AttentionState *>(state)->work;
    const SED_TENSOR *x = in[0];
    const SED_TENSOR *y = in[1];
    SED_TENSOR *z = out[0];
    if (x->rank != 3 || y->rank != 3 || x->dims[0] != 1 || y->dims[0] != 1)
        return TLV_SED_ERR_SHAPE;
    const int32_t tq = x->dims[1];
    const int32_t tk = p->mode == kRelative ? tq : y->dims[1];
    // An empty input counts as an error here, and the output length is set to 0 so that frames of
    // an earlier block do not remain visible.
    if (tq == 0 || y->dims[1] == 0 || (p->mode == kRelative && y->dims[1] != tq)) {
        sed_tensor_set_dim(z, 1, 0);
        return TLV_SED_ERR_SHAPE;
    }
    SED_TENSOR xs{};
    SED_TENSOR ys{};
    sed_tensor_view_2d(x, &xs);
    sed_tensor_view_2d(y, &ys);
    const SED_TENSOR *source = p->mode == kRelative ? &xs : &ys;
    // The projections run once over the full width D; the heads then take column slices of the
    // results.
    int32_t status = project(&xs, p->weight[kQuery], p->bias[kQuery], w[kQ]);
    if (status == 1)
        status = project(source, p->weight[kKey], p->bias[kKey], w[kK]);
    if (status == 1)
        status = project(source, p->weight[kValue], p->bias[kValue], w[kV]);
    if (status == 1 && p->mode == kRelative)
        status = project(&ys, p->position, p->positionBias, w[kP]);
    if (status != 1 || sed_tensor_set_dim(w[kContext], 0, tq) != 1)
        return status != 1 ? status : 0;
    const int32_t hw = p->headWidth;
    // One score tensor serves all heads in turn: each head overwrites it completely before attend
    // reads it.
    SED_TENSOR scores = block(w[kScores], 0, tq, 0, tk);
    for (int32_t head = 0; head < p->heads && status == 1; ++head) {
        SED_TENSOR values = block(w[kV], 0, tk, head * hw, hw);
        SED_TENSOR context = block(w[kContext], 0, tq, head * hw, hw);
        if (p->mode == kRelative) {
            status = relativeScores(p, w, head, tq, &scores);
        } else {
            SED_TENSOR q = block(w[kQ], 0, tq, head * hw, hw);
            SED_TENSOR k = block(w[kK], 0, tk, head * hw, hw);
            status = sed_tensor_gemm(&q, false, &k, true, 0.0f, &scores);
        }
        if (status == 1)
            status = attend(p, &scores, &values, &context);
    }
    // z becomes tq plain rows for the output projection, and the split at the end restores {1, tq,
    // D}.
    if (status != 1 || (status = sed_tensor_as_rows(z, tq)) != 1)
        return status;
    if ((status = project(w[kContext], p->weight[kOut], p->bias[kOut], z)) != 1)
        return status;
    return sed_tensor_split_rows(z, 1, tq);
}

} // namespace

const SED_LAYER_KIND kSedAttentionKind = {SED_LAYER_ATTENTION, 2, 1, 9, parseSize, parse, loadParams,
                                          memSize, create, forward};
