/*
 * Computes strides and capacity for small row-major tensors, takes their records and data from
 * arenas, and reshapes, views, copies and fills them. Creation and the size queries share one
 * layout computation, so a size asked for beforehand agrees with what creation requests. Shape
 * changes rewrite only the record, bounded by its strides and capacity, while copies and fills
 * walk rows by stride and leave the padding between rows untouched. Views are separate records
 * over the same data pointer, so they live no longer than the arena memory behind them.
 */
#include "engines/sed/sed_tensor.h"

#include <cstring>

namespace {

// Works from the innermost axis outwards and pads only the row. A padded float shape {3, 5} has a
// unit of 4 elements, so its row grows from 5 to 8, the strides are {8, 1} and the capacity is 24.
// Rank 1 is not padded: its capacity is its length.
bool layout(const SED_SHAPE &shape, int32_t elemSize, bool pad, int32_t *strides, int32_t *capacity)
{
    if (shape.rank < 1 || shape.rank > kSedMaxRank || (elemSize != 1 && elemSize != 2 && elemSize != 4))
        return false;
    for (int k = 0; k < shape.rank; ++k)
        if (shape.dims[k] < 0)
            return false;
    const int last = shape.rank - 1;
    int64_t stride = 1;
    strides[last] = 1;
    if (last >= 1) {
        int64_t row = shape.dims[last];
        if (pad) {
            const int64_t unit = 16 / elemSize;
            // The outer remainder turns a full unit into 0, so a row that is already a multiple
            // stays as it is: 8 adds (4 - 0) % 4 = 0.
            row += (unit - row % unit) % unit;
        }
        stride = row;
        strides[last - 1] = static_cast<int32_t>(row);
        for (int k = last - 2; k >= 0; --k) {
            stride *= shape.dims[k + 1];
            // Checking at each step keeps the next 64-bit product from overflowing, since both of
            // its factors then fit in about 31 bits.
            if (stride > INT32_MAX)
                return false;
            strides[k] = static_cast<int32_t>(stride);
        }
        if (stride > INT32_MAX)
            return false;
    }
    const int64_t total = static_cast<int64_t>(last >= 1 ? strides[0] : 1) * shape.dims[0];
    // With elements of at most 4 bytes, this limit also keeps the byte size within a signed 32-bit
    // integer.
    if (total > INT32_MAX / 4)
        return false;
    *capacity = static_cast<int32_t>(total);
    return true;
}

// The layout is settled before the arena is touched, so a refused shape takes no memory. The data
// pointer is left for the caller to set.
int32_t makeRecord(SED_ARENA *arena, const SED_SHAPE &shape, int32_t elemSize, bool pad, SED_TENSOR **out)
{
    int32_t strides[kSedMaxRank] = {0, 0, 0, 0};
    int32_t capacity = 0;
    if (!layout(shape, elemSize, pad, strides, &capacity))
        return 0;
    auto *t = static_cast<SED_TENSOR *>(sed_arena_alloc(arena, sizeof(SED_TENSOR)));
    if (!t)
        return TLV_SED_ERR_NO_MEMORY;
    for (int k = 0; k < shape.rank; ++k) {
        t->dims[k] = shape.dims[k];
        t->strides[k] = strides[k];
    }
    t->rank = shape.rank;
    t->capacity = capacity;
    t->elemSize = elemSize;
    *out = t;
    return 1;
}

char *at(const SED_TENSOR *t, int64_t element)
{
    return static_cast<char *>(t->data) + element * t->elemSize;
}

} // namespace

// sed_tensor_mem_size counts exactly one unit for the record, so a larger struct would make its
// answer too small.
static_assert(sizeof(SED_TENSOR) <= kSedAlign, "a tensor record takes one 128-byte unit");

SED_SHAPE sed_shape(int32_t d0)
{
    return SED_SHAPE{{d0, 0, 0, 0}, 1};
}
SED_SHAPE sed_shape(int32_t d0, int32_t d1)
{
    return SED_SHAPE{{d0, d1, 0, 0}, 2};
}
SED_SHAPE sed_shape(int32_t d0, int32_t d1, int32_t d2)
{
    return SED_SHAPE{{d0, d1, d2, 0}, 3};
}

// If the data allocation fails, `out` is not written, but the record already taken from `records`
// stays taken.
int32_t sed_tensor_create_split(SED_ARENA *records, SED_ARENA *data, const SED_SHAPE &shape, int32_t elemSize,
                                bool pad, SED_TENSOR **out)
{
    SED_TENSOR *t = nullptr;
    const int32_t status = makeRecord(records, shape, elemSize, pad, &t);
    if (status != 1)
        return status;
    t->data = sed_arena_alloc(data, static_cast<uint64_t>(t->capacity) * elemSize);
    if (!t->data)
        return TLV_SED_ERR_NO_MEMORY;
    *out = t;
    return 1;
}

int32_t sed_tensor_create(SED_ARENA *arena, const SED_SHAPE &shape, int32_t elemSize, bool pad, SED_TENSOR **out)
{
    return sed_tensor_create_split(arena, arena, shape, elemSize, pad, out);
}

// Whoever attaches the data must supply room for the full capacity, padding included, because
// later shape changes are checked against that number.
int32_t sed_tensor_create_header(SED_ARENA *arena, const SED_SHAPE &shape, int32_t elemSize, bool pad,
                                 SED_TENSOR **out)
{
    return makeRecord(arena, shape, elemSize, pad, out);
}

uint64_t sed_tensor_data_size(const SED_SHAPE &shape, int32_t elemSize, bool pad)
{
    int32_t strides[kSedMaxRank];
    int32_t capacity = 0;
    if (!layout(shape, elemSize, pad, strides, &capacity))
        return 0;
    return sed_round128(static_cast<uint64_t>(capacity) * elemSize);
}

// The layout is tried first so that a refused shape answers 0 instead of the bare record size. An
// accepted shape with a zero dimension still costs its record.
uint64_t sed_tensor_mem_size(const SED_SHAPE &shape, int32_t elemSize, bool pad)
{
    int32_t strides[kSedMaxRank];
    int32_t capacity = 0;
    if (!layout(shape, elemSize, pad, strides, &capacity))
        return 0;
    return kSedAlign + sed_tensor_data_size(shape, elemSize, pad);
}

int32_t sed_tensor_rows_of(const SED_TENSOR *t)
{
    int64_t rows = 1;
    for (int k = 0; k + 1 < t->rank; ++k)
        rows *= t->dims[k];
    return static_cast<int32_t>(rows);
}

// Peels the row index into one coordinate per outer axis, the fastest first. With dims {2, 3, 8}
// and strides {24, 8, 1}, row 4 gives 4 % 3 = 1 (offset 8), then 1 % 2 = 1 (offset 24), so 32.
// This stays right when a middle axis has been shrunk and rows are no longer evenly spaced. The
// outer dimensions must not be zero, as they are divisors.
int64_t sed_tensor_row_offset(const SED_TENSOR *t, int32_t r)
{
    int64_t offset = 0;
    for (int k = t->rank - 2; k >= 0; --k) {
        const int32_t d = t->dims[k];
        offset += static_cast<int64_t>(r % d) * t->strides[k];
        r /= d;
    }
    return offset;
}

// Strides stay fixed, so an inner axis can grow only into the space its outer neighbour's stride
// reserves. With strides {24, 8, 1}, axis 1 may reach 24 / 8 = 3 and axis 2 may reach 8, which
// includes padding. Axis 0 is bounded by the capacity instead; a view with capacity -1 has no such
// bound, so its caller must know the limit.
int32_t sed_tensor_set_dim(SED_TENSOR *t, int32_t axis, int32_t n)
{
    if (n < 0 || axis < 0 || axis >= t->rank)
        return 0;
    if (axis == 0) {
        if (t->capacity >= 0 && static_cast<int64_t>(n) * t->strides[0] > t->capacity)
            return 0;
    } else if (n > t->strides[axis - 1] / t->strides[axis]) {
        return 0;
    }
    t->dims[axis] = n;
    return 1;
}

int32_t sed_tensor_as_rows(SED_TENSOR *t, int32_t rows)
{
    if (t->rank < 2 || rows < 0)
        return 0;
    // The stride and the inner length are read through the current rank, so both must be fetched
    // before the record is rewritten below.
    const int32_t stride = sed_row_stride(t);
    if (t->capacity >= 0 && static_cast<int64_t>(rows) * stride > t->capacity)
        return 0;
    const int32_t inner = sed_inner(t);
    t->rank = 2;
    t->dims[0] = rows;
    t->dims[1] = inner;
    t->strides[0] = stride;
    t->strides[1] = 1;
    return 1;
}

// Splitting {6, 8} with stride 8 into a = 2, b = 3 gives dims {2, 3, 8} and strides {24, 8, 1}; no
// data moves. The column count moves to axis 2 before axis 1 is overwritten.
int32_t sed_tensor_split_rows(SED_TENSOR *t, int32_t a, int32_t b)
{
    if (t->rank != 2 || a < 0 || b < 0 || static_cast<int64_t>(a) * b != t->dims[0])
        return 0;
    const int32_t stride = t->strides[0];
    t->rank = 3;
    t->dims[2] = t->dims[1];
    t->dims[1] = b;
    t->dims[0] = a;
    t->strides[2] = 1;
    t->strides[1] = stride;
    t->strides[0] = b * stride;
    return 1;
}

// The view has a single row stride, so it matches sed_tensor_row_offset only while the outer axes
// are packed. If axis 1 of {2, 3, 8} is cut to 2, row 2 lies at offset 24, but the view would
// place it at 16.
int32_t sed_tensor_view_2d(const SED_TENSOR *t, SED_TENSOR *out)
{
    if (t->rank <= 2)
        return 0;
    *out = *t;
    out->rank = 2;
    out->dims[0] = sed_tensor_rows_of(t);
    out->dims[1] = sed_inner(t);
    out->strides[0] = sed_row_stride(t);
    out->strides[1] = 1;
    out->dims[2] = out->dims[3] = out->strides[2] = out->strides[3] = 0;
    return 1;
}

int32_t sed_tensor_expand_dims(const SED_TENSOR *t, int32_t axis, SED_TENSOR *out)
{
    if (axis < 0 || axis > t->rank || t->rank >= kSedMaxRank)
        return 0;
    // Building the result in a local copy lets `out` be the same record as `t`.
    SED_TENSOR v = *t;
    for (int k = t->rank; k > axis; --k) {
        v.dims[k] = t->dims[k - 1];
        v.strides[k] = t->strides[k - 1];
    }
    v.dims[axis] = 1;
    // The new axis takes its outer neighbour's stride: {3, 8} with strides {8, 1} expanded at axis
    // 1 becomes {3, 1, 8} with {8, 8, 1}. sed_tensor_set_dim then limits that axis to 8 / 8 = 1.
    v.strides[axis] = axis == 0 ? t->dims[0] * t->strides[0] : t->strides[axis - 1];
    v.rank = t->rank + 1;
    *out = v;
    return 1;
}

int32_t sed_tensor_row(const SED_TENSOR *t, int32_t i, SED_TENSOR *out)
{
    if (t->rank != 2 || i < 0 || i >= t->dims[0])
        return 0;
    SED_TENSOR v{};
    v.rank = 1;
    v.dims[0] = t->dims[1];
    v.strides[0] = 1;
    v.capacity = -1;
    v.elemSize = t->elemSize;
    v.data = at(t, static_cast<int64_t>(i) * t->strides[0]);
    *out = v;
    return 1;
}

int32_t sed_tensor_zero(SED_TENSOR *t)
{
    if (!t || !t->data)
        return TLV_SED_ERR_NULL_TENSOR;
    const int32_t rows = t->rank >= 2 ? sed_tensor_rows_of(t) : 1;
    const int32_t stride = sed_row_stride(t);
    const int32_t inner = sed_inner(t);
    for (int32_t r = 0; r < rows; ++r)
        std::memset(at(t, static_cast<int64_t>(r) * stride), 0, static_cast<size_t>(inner) * t->elemSize);
    return 1;
}

int32_t sed_tensor_copy_rows(SED_TENSOR *dst, const SED_TENSOR *src, int32_t from, int32_t to, int32_t n)
{
    if (dst->rank != 2 || src->rank != 2 || dst->dims[1] != src->dims[1] || dst->elemSize != src->elemSize)
        return 0;
    if (from < 0 || to < 0 || n < 0 || from + n > src->dims[0] || to + n > dst->dims[0])
        return 0;
    // Copying rows onto themselves is refused. Other overlaps are not detected, and memcpy does
    // not allow them, so shifting rows within one tensor belongs to sed_tensor_move_rows.
    if (at(src, static_cast<int64_t>(from) * src->strides[0]) == at(dst, static_cast<int64_t>(to) * dst->strides[0]))
        return 0;
    const size_t bytes = static_cast<size_t>(src->dims[1]) * src->elemSize;
    for (int32_t r = 0; r < n; ++r)
        std::memcpy(at(dst, static_cast<int64_t>(to + r) * dst->strides[0]),
                    at(src, static_cast<int64_t>(from + r) * src->strides[0]), bytes);
    return 1;
}

int32_t sed_tensor_move_rows(SED_TENSOR *t, int32_t from, int32_t to, int32_t n)
{
    if (t->rank != 2 || from < 0 || to < 0 || n < 0 || from + n > t->dims[0] || to + n > t->dims[0])
        return 0;
    const size_t bytes = static_cast<size_t>(t->dims[1]) * t->elemSize;
    const int64_t stride = t->strides[0];
    // The direction keeps source rows from being overwritten before they are read. Moving 3 rows
    // from 0 to 1 copies 2 to 3, 1 to 2, then 0 to 1; ascending order would repeat row 0.
    if (to < from) {
        for (int32_t r = 0; r < n; ++r)
            std::memmove(at(t, (to + r) * stride), at(t, (from + r) * stride), bytes);
    } else if (to > from) {
        for (int32_t r = n - 1; r >= 0; --r)
            std::memmove(at(t, (to + r) * stride), at(t, (from + r) * stride), bytes);
    }
    return 1;
}

int32_t sed_tensor_fill_rows(SED_TENSOR *t, const SED_TENSOR *v)
{
    if (t->rank != 2 || v->rank != 1 || v->dims[0] != t->dims[1] || v->elemSize != t->elemSize)
        return 0;
    const size_t bytes = static_cast<size_t>(v->dims[0]) * v->elemSize;
    for (int32_t r = 0; r < t->dims[0]; ++r)
        std::memcpy(at(t, static_cast<int64_t>(r) * t->strides[0]), v->data, bytes);
    return 1;
}

// Strides and capacity are ignored, so a padded and a packed tensor can match; callers must
// address each through its own strides.
int32_t sed_tensor_same_shape(const SED_TENSOR *a, const SED_TENSOR *b)
{
    if (a->rank != b->rank || a->elemSize != b->elemSize)
        return 0;
    for (int k = 0; k < a->rank; ++k)
        if (a->dims[k] != b->dims[k])
            return 0;
    return 1;
}
