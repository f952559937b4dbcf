// Spectral kinds on frames that hold the real parts of bins 0 .. K, then their imaginary parts:
// CLPROJ (magnitude of a learned complex projection of bins 1 .. K), MASK_SPEC (a complex mask from
// later in the network applied to the held spectrum frames of the same time index) and CONV_ISTFT
// (frames to overlapping waveform segments by a learned matrix, joined by overlap-add and scaled).

#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_layer_history.h"
#include "engines/sed/sed_layer_kinds.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

// The real and imaginary parts of one complex matrix with a row for each output and a column for
// each of bins 1 .. K.
struct ClprojParams {
    SED_TENSOR *real; // M x K
    SED_TENSOR *imag;
};

// The three tensors are rebuilt by each forwardClproj call, so nothing in them has to last between
// blocks.
struct ClprojState {
    SED_TENSOR *stacked; // scratch: 2 T x K
    SED_TENSOR *realProduct;
    SED_TENSOR *imagProduct;
};

// The two histories move in step: rows are appended to and dropped from both together, and
// forwardMask tests the count of real alone.
struct MaskState {
    SED_HISTORY *real; // held spectrum parts
    SED_HISTORY *imag;
};

struct IstftParams {
    int32_t length; // N
    int32_t hop;    // H
    SED_TENSOR *weight; // N x F
    SED_TENSOR *scale;  // H
};

// frames carries the segments that later output still needs; samples is only the product of the
// current block.
struct IstftState {
    SED_HISTORY *frames;  // overlap frames and the block's sample frames
    SED_TENSOR *samples;  // scratch: T x N
};

// CLPROJ.

int32_t checkClproj(const SED_INT_VECTOR *c)
{
    // Value 0 is the input width 2 (K + 1) and value 1 the output width M. The width must be even,
    // and at least 4 so that K is at least 1.
    if (c->count < kSedClprojKind.minConfig)
        return 0;
    const int32_t status = sed_layer_check_size(c->values[1]);
    if (status != 1)
        return status;
    return c->values[0] >= 4 && c->values[0] % 2 == 0 ? 1 : TLV_SED_ERR_LAYER_CONFIG;
}

int32_t parseSizeClproj(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkClproj(c);
    // Counts the record, the params and two M x K matrices, in line with what parseClproj takes
    // from the arena.
    if (status == 1)
        *bytes = kSedLayerRecordBytes + kSedAlign +
                 2 * sed_tensor_mem_size(sed_shape(c->values[1], (c->values[0] - 2) / 2), 4, true);
    return status;
}

int32_t parseClproj(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkClproj(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedClprojKind, c, sizeof(ClprojParams), out)) != 1)
        return status;
    auto *p = static_cast<ClprojParams *>((*out)->params);
    (*out)->dim0 = c->values[0];
    (*out)->dim1 = c->values[1];
    // K = (width - 2) / 2: a width of 10 holds bins 0 .. 4, so the matrices have 4 columns, as bin
    // 0 is not projected.
    const SED_SHAPE shape = sed_shape(c->values[1], (c->values[0] - 2) / 2);
    if ((status = sed_tensor_create(arena, shape, 4, true, &p->real)) != 1)
        return status;
    return sed_tensor_create(arena, shape, 4, true, &p->imag);
}

int32_t loadClproj(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<ClprojParams *>(layer->params);
    const int32_t bins = (layer->dim0 - 2) / 2;
    int32_t status = sed_expect_tag(reader, "<RealWeight>");
    if (status != 1 || (status = sed_read_matrix(reader, p->real)) != 1 ||
        (status = sed_expect_tag(reader, "<ImagWeight>")) != 1 || (status = sed_read_matrix(reader, p->imag)) != 1)
        return status;
    // The shapes are checked after reading, because forwardClproj multiplies by these matrices
    // with dim1 and K taken as given.
    for (const SED_TENSOR *w : {p->real, p->imag})
        if (w->dims[0] != layer->dim1 || w->dims[1] != bins)
            return TLV_SED_ERR_SHAPE;
    return 1;
}

int32_t memSizeClproj(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const int32_t status = sed_history_check_input(layer, in[0], layer->dim0);
    if (status != 1)
        return status;
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    sed_count_output(stats, out[0]);
    // One unit for the state and one for each of the three tensor records; their data is counted
    // as scratch.
    stats->persistent += kSedAlign + 3 * kSedAlign;
    // Two rows for each frame, one for the real and one for the imaginary parts.
    const int32_t rows = 2 * in[0]->dims[1];
    const uint64_t scratch = sed_tensor_data_size(sed_shape(rows, (layer->dim0 - 2) / 2), 4, true) +
                             2 * sed_tensor_data_size(sed_shape(rows, layer->dim1), 4, true);
    // Scratch is the largest need of a layer and not a sum, so its contents must not be relied on
    // after forward returns.
    stats->scratch = scratch > stats->scratch ? scratch : stats->scratch;
    return 1;
}

int32_t createClproj(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                     void **state, SED_TENSOR **const *outSlots)
{
    sed_blob_shape_like(out[0], in[0], layer->dim1);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    // The state is requested only once the output exists; a null pointer after a good status
    // therefore means that the arena is full.
    auto *s = status == 1 ? static_cast<ClprojState *>(sed_arena_alloc(&arenas->persistent, sizeof(ClprojState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    // The shapes repeat those of memSizeClproj and must stay equal to them, or the counted memory
    // no longer matches.
    const int32_t rows = 2 * in[0]->dims[1];
    if ((status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch,
                                          sed_shape(rows, (layer->dim0 - 2) / 2), 4, true, &s->stacked)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch, sed_shape(rows, layer->dim1), 4,
                                          true, &s->realProduct)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch, sed_shape(rows, layer->dim1), 4,
                                          true, &s->imagProduct)) != 1)
        return status;
    *state = s;
    return 1;
}

int32_t forwardClproj(SED_LAYER *layer, void *state, const int32_t *, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    const auto *p = static_cast<const ClprojParams *>(layer->params);
    auto *s = static_cast<ClprojState *>(state);
    const SED_TENSOR *x = in[0];
    const int32_t frames = x->dims[1];
    const int32_t bins = (layer->dim0 - 2) / 2;
    // One batch entry only, since rows are addressed by frame number alone.
    if (x->rank != 3 || x->dims[0] != 1 || sed_inner(x) != layer->dim0)
        return 0;
    int32_t status = sed_output_like(out[0], x, layer->dim1);
    // An empty block ends here with an empty output, before the scratch tensors are touched.
    if (status != 1 || frames == 0)
        return status;
    // Bins 1 .. K: the real parts stacked over the imaginary parts.
    for (SED_TENSOR *t : {s->stacked, s->realProduct, s->imagProduct})
        if (sed_tensor_set_dim(t, 0, 2 * frames) != 1)
            return 0;
    for (int32_t t = 0; t < frames; ++t) {
        const float *row = sed_row_f32(x, t);
        // With a width of 10, K is 4: columns 1 .. 4 are the real parts. Column 5 is the imaginary
        // part of bin 0, so the imaginary parts start at K + 2 = 6.
        std::memcpy(sed_row_f32(s->stacked, t), row + 1, sizeof(float) * static_cast<size_t>(bins));
        std::memcpy(sed_row_f32(s->stacked, frames + t), row + bins + 2, sizeof(float) * static_cast<size_t>(bins));
    }
    // Stacking lets two products do the work of four: each weight matrix meets the real and the
    // imaginary parts in one call. The weights are transposed, so (2 T x K) times (K x M) gives 2
    // T x M.
    if ((status = sed_tensor_gemm(s->stacked, false, p->real, true, 0.0f, s->realProduct)) != 1 ||
        (status = sed_tensor_gemm(s->stacked, false, p->imag, true, 0.0f, s->imagProduct)) != 1)
        return status;
    for (int32_t t = 0; t < frames; ++t) {
        float *y = sed_row_f32(out[0], t);
        for (int32_t m = 0; m < layer->dim1; ++m) {
            // The complex product: real times real less imaginary times imaginary, then the two
            // mixed terms. For an input of 2 + i and a weight of 2 + i this gives re = 4 - 1 = 3
            // and im = 2 + 2 = 4, so the magnitude is 5.
            const float re = sed_row_f32(s->realProduct, t)[m] - sed_row_f32(s->imagProduct, frames + t)[m];
            const float im = sed_row_f32(s->imagProduct, t)[m] + sed_row_f32(s->realProduct, frames + t)[m];
            y[m] = std::sqrt(re * re + im * im);
        }
    }
    return 1;
}

// MASK_SPEC: the spectrum's parts by the mask's half width h. An odd h splits the spectrum in halves of
// P = Ws / 2 columns; an even h skips the parts of bin 0 and takes P = (Ws - 2) / 2 bins. The spectrum
// is as wide as the mask or two wider. A pairing whose parts the mask cannot cover (a spectrum two
// wider than the mask under an odd h) is refused: the mask's columns would run out.

struct MaskLayout {
    int32_t parts;     // P
    int32_t realStart; // first real column of the spectrum
    int32_t imagStart;
};

// Returns false when the widths do not pair up; on the first test *l is then left unwritten.
bool maskLayout(int32_t spectrumWidth, int32_t maskWidth, MaskLayout *l)
{
    if (spectrumWidth != maskWidth && spectrumWidth != maskWidth + 2)
        return false;
    const int32_t half = maskWidth / 2;
    // For a mask of 10 and a spectrum of 10, h = 5 is odd: P = 5, with starts 0 and 5. For a mask
    // of 8 and a spectrum of 10, h = 4 is even: P = 4, with starts 1 and 6, which passes over
    // columns 0 and 5.
    if (half % 2 == 1)
        *l = MaskLayout{spectrumWidth / 2, 0, spectrumWidth / 2};
    else
        *l = MaskLayout{(spectrumWidth - 2) / 2, 1, (spectrumWidth - 2) / 2 + 2};
    // The mask holds P real columns followed by P imaginary ones, so it needs 2 P columns. A
    // spectrum of 12 with a mask of 10 gives P = 6 and is refused.
    return l->parts >= 1 && 2 * l->parts <= maskWidth;
}

int32_t parseSizeMask(const SED_INT_VECTOR *, uint64_t *bytes)
{
    *bytes = kSedLayerRecordBytes + kSedAlign;
    return 1;
}

int32_t parseMask(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    return sed_layer_new(arena, kSedMaskSpecKind, c, kSedAlign, out);
}

int32_t loadMask(SED_TOKEN_READER *reader, SED_LAYER *)
{
    return sed_expect_tag(reader, "<MASK_SPEC_COMP>");
}

int32_t memSizeMask(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const SED_BLOB *s = in[0];
    const SED_BLOB *m = in[1];
    MaskLayout l{};
    // Input 0 is the spectrum and input 1 the mask; each must have a single batch entry.
    if (s->ndims != 3 || m->ndims != 3 || s->dims[0] != 1 || m->dims[0] != 1 || !maskLayout(s->dims[2], m->dims[2], &l))
        return 0;
    if (layer->outputs[0] == layer->inputs[0] || layer->outputs[0] == layer->inputs[1])
        return TLV_SED_ERR_SHAPE;
    sed_blob_shape_like(out[0], s, s->dims[2]);
    // The output takes its width from the spectrum but its frames and nominal count from the mask,
    // because a frame can leave only once its mask has come.
    out[0]->dims[1] = m->dims[1];
    out[0]->nominal = m->nominal;
    sed_count_output(stats, out[0]);
    // Each history has room for two blocks of spectrum frames and one of mask frames.
    stats->persistent += kSedAlign + 2 * sed_history_bytes(2 * s->dims[1] + m->dims[1], l.parts);
    return 1;
}

int32_t createMask(SED_NET_ARENAS *arenas, SED_LAYER *, SED_BLOB *const *in, SED_BLOB *const *out, void **state,
                   SED_TENSOR **const *outSlots)
{
    const SED_BLOB *s = in[0];
    const SED_BLOB *m = in[1];
    MaskLayout l{};
    // The result is not tested because memSizeMask refuses widths that do not pair; this call only
    // fetches P.
    maskLayout(s->dims[2], m->dims[2], &l);
    sed_blob_shape_like(out[0], s, s->dims[2]);
    out[0]->dims[1] = m->dims[1];
    out[0]->nominal = m->nominal;
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *st = status == 1 ? static_cast<MaskState *>(sed_arena_alloc(&arenas->persistent, sizeof(MaskState)))
                           : nullptr;
    if (status != 1 || !st)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    // Has to equal the row count used in memSizeMask, and l.parts the width used there.
    const int32_t rows = 2 * s->dims[1] + m->dims[1];
    if ((status = sed_history_create(&arenas->persistent, rows, l.parts, &st->real)) != 1 ||
        (status = sed_history_create(&arenas->persistent, rows, l.parts, &st->imag)) != 1)
        return status;
    *state = st;
    return 1;
}

int32_t forwardMask(SED_LAYER *, void *state, const int32_t *flags, SED_TENSOR *const *in, SED_TENSOR *const *out)
{
    auto *st = static_cast<MaskState *>(state);
    const SED_TENSOR *s = in[0];
    const SED_TENSOR *m = in[1];
    MaskLayout l{};
    if (s->rank != 3 || m->rank != 3 || s->dims[0] != 1 || m->dims[0] != 1 ||
        !maskLayout(sed_inner(s), sed_inner(m), &l))
        return 0;
    // A new stream must not be masked against spectrum frames held from the last one.
    if (flags[kSedFirstBlock])
        st->real->count = st->imag->count = 0;
    int32_t status = 1;
    // The spectrum is queued before the mask is applied, so frames of this same block can already
    // be used.
    for (int32_t t = 0; t < s->dims[1] && status == 1; ++t) {
        status = sed_history_append_row(st->real, sed_row_f32(s, t) + l.realStart);
        if (status == 1)
            status = sed_history_append_row(st->imag, sed_row_f32(s, t) + l.imagStart);
    }
    const int32_t frames = m->dims[1];
    // Each mask frame needs a held spectrum frame; more mask frames than held ones is an error,
    // not a short output.
    if (status != 1 || frames > st->real->count)
        return 0;
    SED_TENSOR shape = *s;
    shape.dims[1] = frames;
    if ((status = sed_output_like(out[0], &shape, sed_inner(s))) != 1)
        return status;
    for (int32_t t = 0; t < frames; ++t) {
        float *y = sed_row_f32(out[0], t);
        // Columns outside the two parts, such as those of bin 0 under an even h, stay zero.
        std::memset(y, 0, sizeof(float) * static_cast<size_t>(sed_inner(s)));
        const float *a = sed_row_f32(m, t);
        const float *b = a + l.parts;
        const float *sr = sed_history_row(st->real, t);
        const float *si = sed_history_row(st->imag, t);
        for (int32_t k = 0; k < l.parts; ++k) {
            // Complex multiplication of spectrum and mask. For 1 + 2i and 3 + 4i the real part is
            // 3 - 8 = -5 and the imaginary part 4 + 6 = 10.
            y[l.realStart + k] = sr[k] * a[k] - si[k] * b[k];
            y[l.imagStart + k] = sr[k] * b[k] + si[k] * a[k];
        }
    }
    // Dropping what was used keeps row 0 level with the next mask frame. After 10 spectrum and 6
    // mask frames, 4 rows stay and are the first to be masked in the next block.
    sed_history_drop(st->real, frames);
    sed_history_drop(st->imag, frames);
    return 1;
}

// CONV_ISTFT.

int32_t checkIstft(const SED_INT_VECTOR *c)
{
    if (c->count < kSedConvIstftKind.minConfig)
        return 0;
    int32_t status = 1;
    for (int32_t i : {0, 1, 2})
        if (status == 1)
            status = sed_layer_check_size(c->values[i]);
    // A segment of N samples must be at least one hop long, so N / H is 1 or more and the overlap
    // N / H - 1 is never negative.
    return status == 1 && c->values[0] < c->values[1] ? TLV_SED_ERR_LAYER_CONFIG : status;
}

int32_t parseSizeIstft(const SED_INT_VECTOR *c, uint64_t *bytes)
{
    const int32_t status = checkIstft(c);
    if (status != 1)
        return status;
    const uint64_t weight = sed_tensor_mem_size(sed_shape(c->values[0], c->values[2]), 4, true);
    *bytes = kSedLayerRecordBytes + kSedAlign + weight + sed_vector_bytes(c->values[1]);
    // A weight size of 0 is treated as a failure, although the configuration itself passed.
    return weight > 0 ? 1 : 0;
}

int32_t parseIstft(SED_ARENA *arena, const SED_INT_VECTOR *c, SED_LAYER **out)
{
    int32_t status = checkIstft(c);
    if (status != 1 || (status = sed_layer_new(arena, kSedConvIstftKind, c, sizeof(IstftParams), out)) != 1)
        return status;
    auto *p = static_cast<IstftParams *>((*out)->params);
    p->length = c->values[0];
    p->hop = c->values[1];
    (*out)->dim0 = c->values[2];
    if ((status = sed_tensor_create(arena, sed_shape(p->length, c->values[2]), 4, true, &p->weight)) != 1)
        return status;
    return sed_tensor_create(arena, sed_shape(p->hop), 4, false, &p->scale);
}

int32_t loadIstft(SED_TOKEN_READER *reader, SED_LAYER *layer)
{
    auto *p = static_cast<IstftParams *>(layer->params);
    int32_t status = sed_expect_tag(reader, "<CONV_ISTFT_WEIGHT>");
    if (status != 1 || (status = sed_read_matrix(reader, p->weight)) != 1 ||
        (status = sed_expect_tag(reader, "<SCALE>")) != 1 || (status = sed_read_vector(reader, p->scale)) != 1)
        return status;
    return p->weight->dims[0] == p->length && p->weight->dims[1] == layer->dim0 ? 1 : TLV_SED_ERR_SHAPE;
}

// Each input frame turns into H output frames of one sample: 10 frames with a hop of 4 give 40.
// The nominal count grows by the same factor.
void istftShape(const SED_LAYER *layer, const SED_BLOB *in, SED_BLOB *out)
{
    const auto *p = static_cast<const IstftParams *>(layer->params);
    sed_blob_shape_like(out, in, 1);
    out->dims[1] = in->dims[1] * p->hop;
    out->nominal = in->nominal * static_cast<float>(p->hop);
}

int32_t memSizeIstft(SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out, SED_MEM_STATS *stats)
{
    const auto *p = static_cast<const IstftParams *>(layer->params);
    const int32_t status = sed_history_check_input(layer, in[0], layer->dim0);
    // The product is made in 64 bits, so a frame count too large for the output dims is caught
    // before istftShape multiplies in 32 bits.
    if (status != 1 || int64_t{in[0]->dims[1]} * p->hop > INT32_MAX / 4)
        return status != 1 ? status : TLV_SED_ERR_SHAPE;
    istftShape(layer, in[0], out[0]);
    sed_count_output(stats, out[0]);
    const int32_t overlap = p->length / p->hop - 1;
    // The state, the history and the record of the scratch tensor. The history holds the overlap
    // carried over plus one full block.
    stats->persistent += kSedAlign + sed_history_bytes(overlap + in[0]->dims[1], p->length) + kSedAlign;
    const uint64_t scratch = sed_tensor_data_size(sed_shape(in[0]->dims[1], p->length), 4, true);
    stats->scratch = scratch > stats->scratch ? scratch : stats->scratch;
    return 1;
}

int32_t createIstft(SED_NET_ARENAS *arenas, SED_LAYER *layer, SED_BLOB *const *in, SED_BLOB *const *out,
                    void **state, SED_TENSOR **const *outSlots)
{
    const auto *p = static_cast<const IstftParams *>(layer->params);
    istftShape(layer, in[0], out[0]);
    int32_t status = sed_create_output(arenas, out[0], outSlots[0]);
    auto *s = status == 1 ? static_cast<IstftState *>(sed_arena_alloc(&arenas->persistent, sizeof(IstftState)))
                          : nullptr;
    if (status != 1 || !s)
        return status != 1 ? status : TLV_SED_ERR_NO_MEMORY;
    // Must agree with memSizeIstft, which counts the history with the same overlap.
    const int32_t overlap = p->length / p->hop - 1;
    if ((status = sed_history_create(&arenas->persistent, overlap + in[0]->dims[1], p->length, &s->frames)) != 1 ||
        (status = sed_tensor_create_split(&arenas->persistent, &arenas->scratch, sed_shape(in[0]->dims[1], p->length),
                                          4, true, &s->samples)) != 1)
        return status;
    *state = s;
    return 1;
}

int32_t forwardIstft(SED_LAYER *layer, void *state, const int32_t *flags, SED_TENSOR *const *in,
                     SED_TENSOR *const *out)
{
    const auto *p = static_cast<const IstftParams *>(layer->params);
    auto *s = static_cast<IstftState *>(state);
    const SED_TENSOR *x = in[0];
    SED_TENSOR *y = out[0];
    if (x->rank != 3 || x->dims[0] != 1 || sed_inner(x) != layer->dim0)
        return 0;
    const int32_t frames = x->dims[1];
    if (frames == 0)
        return sed_tensor_set_dim(y, 1, 0);
    // A new stream starts without segments, so no sound of the last one is added to it.
    if (flags[kSedFirstBlock])
        s->frames->count = 0;
    SED_TENSOR rows{};
    // The product needs two dims; with one batch entry the view is T x F, and times the transposed
    // weight it gives T segments of N samples.
    sed_tensor_view_2d(x, &rows);
    int32_t status = sed_tensor_set_dim(s->samples, 0, frames);
    if (status != 1 || (status = sed_tensor_gemm(&rows, false, p->weight, true, 0.0f, s->samples)) != 1)
        return status != 1 ? status : 0;
    for (int32_t t = 0; t < frames && status == 1; ++t)
        status = sed_history_append_row(s->frames, sed_row_f32(s->samples, t));
    if (status != 1)
        return status;
    // Each output sample gets a share from q successive segments.
    const int32_t q = p->length / p->hop;
    // One hop comes out for each run of q held segments. With q = 3, a first block of 5 gives 3
    // hops and keeps 2 segments; the next 5 make 7 held and give 5 hops.
    const int32_t segments = s->frames->count - q + 1;
    // Too few segments for a full sum: the output is empty, but the segments stay held for the
    // next block.
    if (segments <= 0)
        return sed_tensor_set_dim(y, 1, 0);
    if (sed_tensor_set_dim(y, 1, segments * p->hop) != 1)
        return 0;
    for (int32_t i = 0; i < segments; ++i)
        for (int32_t k = 0; k < p->hop; ++k) {
            float sum = 0.0f;
            // The oldest segment adds its last hop and the newest its first. With N = 6 and H = 2,
            // sample 0 of hop i adds value 4 of segment i, value 2 of segment i + 1 and value 0 of
            // segment i + 2.
            for (int32_t j = 0; j < q; ++j)
                sum += sed_history_row(s->frames, i + j)[(q - 1 - j) * p->hop + k];
            sed_row_f32(y, i * p->hop + k)[0] = sum * sed_f32(p->scale)[k];
        }
    // Leaves the last q - 1 segments, just the overlap for which the history has extra rows.
    sed_history_drop(s->frames, segments);
    return 1;
}

} // namespace

const SED_LAYER_KIND kSedClprojKind = {SED_LAYER_CLPROJ, 1, 1, 2, parseSizeClproj, parseClproj, loadClproj,
                                       memSizeClproj, createClproj, forwardClproj};
// The only kind here with two inputs, in the order spectrum, mask. Its minConfig is 0, as the
// layout follows from the two widths.
const SED_LAYER_KIND kSedMaskSpecKind = {SED_LAYER_MASK_SPEC, 2, 1, 0, parseSizeMask, parseMask, loadMask,
                                         memSizeMask, createMask, forwardMask};
const SED_LAYER_KIND kSedConvIstftKind = {SED_LAYER_CONV_ISTFT, 1, 1, 3, parseSizeIstft, parseIstft, loadIstft,
                                          memSizeIstft, createIstft, forwardIstft};
