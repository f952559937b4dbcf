#ifndef KELDRA_ENGINES_SED_TENSOR_H
#define KELDRA_ENGINES_SED_TENSOR_H

// Tensors of the sound-event runtime: up to four dimensions, row-major, rows optionally padded to
// whole 16-byte units, data taken from an arena. Operations answer 1, 0 when their operands are
// refused (and then change nothing), TLV_SED_ERR_NO_MEMORY or TLV_SED_ERR_NULL_TENSOR.

#include "engines/sed/sed_arena.h"
#include "engines/sed/tlv_sed.h"

#include <cstdint>

constexpr int kSedMaxRank = 4;

struct SED_SHAPE {
    int32_t dims[kSedMaxRank];
    int32_t rank;
};

struct SED_TENSOR {
    int32_t dims[kSedMaxRank];
    int32_t strides[kSedMaxRank]; // elements; innermost is 1
    int32_t rank;
    int32_t capacity; // elements the data holds; -1 for a view into another tensor's data
    int32_t elemSize; // 4 float or int32, 2 int16 samples, 1 byte parameters
    void *data;
};

SED_SHAPE sed_shape(int32_t d0);
SED_SHAPE sed_shape(int32_t d0, int32_t d1);
SED_SHAPE sed_shape(int32_t d0, int32_t d1, int32_t d2);

// Creation. `pad` pads the row stride of rank >= 2 to whole 16-byte units. Rank outside 1..4,
// negative dims or a capacity beyond 32 bits: 0.
int32_t sed_tensor_create(SED_ARENA *arena, const SED_SHAPE &shape, int32_t elemSize, bool pad, SED_TENSOR **out);
int32_t sed_tensor_create_header(SED_ARENA *arena, const SED_SHAPE &shape, int32_t elemSize, bool pad,
                                 SED_TENSOR **out);
int32_t sed_tensor_create_split(SED_ARENA *records, SED_ARENA *data, const SED_SHAPE &shape, int32_t elemSize,
                                bool pad, SED_TENSOR **out);
// Bytes creation takes: 128 for the record plus the data rounded up to 128; 0 when refused.
uint64_t sed_tensor_mem_size(const SED_SHAPE &shape, int32_t elemSize, bool pad);
uint64_t sed_tensor_data_size(const SED_SHAPE &shape, int32_t elemSize, bool pad);

inline float *sed_f32(const SED_TENSOR *t)
{
    return static_cast<float *>(t->data);
}
inline int32_t sed_row_stride(const SED_TENSOR *t)
{
    return t->rank >= 2 ? t->strides[t->rank - 2] : t->dims[0];
}
inline int32_t sed_inner(const SED_TENSOR *t)
{
    return t->dims[t->rank - 1];
}
// Rows of the rank-2 view: the product of all outer dimensions.
int32_t sed_tensor_rows_of(const SED_TENSOR *t);
// Element offset of row r of the rank-2 view, found through the tensor's strides.
int64_t sed_tensor_row_offset(const SED_TENSOR *t, int32_t r);
inline float *sed_row_f32(const SED_TENSOR *t, int32_t r)
{
    return sed_f32(t) + sed_tensor_row_offset(t, r);
}

// Shape changes. Each checks all its bounds before it writes anything.
int32_t sed_tensor_set_dim(SED_TENSOR *t, int32_t axis, int32_t n);
int32_t sed_tensor_as_rows(SED_TENSOR *t, int32_t rows);
int32_t sed_tensor_split_rows(SED_TENSOR *t, int32_t a, int32_t b);

// Views that share the data.
int32_t sed_tensor_view_2d(const SED_TENSOR *t, SED_TENSOR *out);
int32_t sed_tensor_expand_dims(const SED_TENSOR *t, int32_t axis, SED_TENSOR *out);
int32_t sed_tensor_row(const SED_TENSOR *t, int32_t i, SED_TENSOR *out);

// Copies and fills over logical elements.
int32_t sed_tensor_zero(SED_TENSOR *t);
int32_t sed_tensor_copy_rows(SED_TENSOR *dst, const SED_TENSOR *src, int32_t from, int32_t to, int32_t n);
int32_t sed_tensor_move_rows(SED_TENSOR *t, int32_t from, int32_t to, int32_t n);
int32_t sed_tensor_fill_rows(SED_TENSOR *t, const SED_TENSOR *v);
int32_t sed_tensor_same_shape(const SED_TENSOR *a, const SED_TENSOR *b);

#endif
