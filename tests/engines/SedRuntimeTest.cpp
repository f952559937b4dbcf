// The runtime of the sound-event engine: arena, tensor layout and views, copies, activations, and
// the CBLAS matrix products against their plain twins.

#include "engines/TestSignals.h"
#include "engines/sed/sed_blas.h"
#include "engines/sed/sed_tensor_ops.h"
#include "engines/sed/sed_vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace enginetest {
namespace {

// A 128-aligned scratch area with an arena over it.
struct Area {
    // The 128 spare bytes leave room to move the start up to the next 128-byte boundary and still
    // have size whole bytes behind it.
    explicit Area(size_t size = 1 << 16) : storage(size + 128)
    {
        // Distance to the next boundary: an address 16 past one moves up by 112, and the outer
        // remainder turns the 128 of an already aligned address into 0.
        base = storage.data() + (128 - reinterpret_cast<uintptr_t>(storage.data()) % 128) % 128;
        sed_arena_open(&arena, base, size);
    }
    // Defaults to padded rows of 4-byte elements, which is what the float tests read through
    // sed_f32. The tensor lives in the arena, so it must not be used after its Area is gone.
    SED_TENSOR *tensor(SED_SHAPE shape, bool pad = true, int32_t elemSize = 4)
    {
        SED_TENSOR *t = nullptr;
        EXPECT_EQ(sed_tensor_create(&arena, shape, elemSize, pad, &t), TLV_SED_OK);
        return t;
    }
    // base and the arena point into this buffer, so it must not be resized once the constructor
    // has run.
    std::vector<uint8_t> storage;
    uint8_t *base = nullptr;
    SED_ARENA arena{};
};

TEST(SedRuntime, Arena)
{
    Area area(256);
    // Lengths are rounded up to 128: these 100 bytes take the whole first block, b starts at
    // offset 128 and ends at 256, and then not even one byte is left.
    void *a = sed_arena_alloc(&area.arena, 100);
    void *b = sed_arena_alloc(&area.arena, 128);
    EXPECT_EQ(a, area.base);
    EXPECT_EQ(b, area.base + 128);
    EXPECT_EQ(sed_arena_alloc(&area.arena, 1), nullptr);
    Area fresh(256);
    sed_arena_alloc(&fresh.arena, 1);
    // The single byte above used up 128, so a zero-length request returns the next free position,
    // and the real request after it gets the same address.
    EXPECT_EQ(sed_arena_alloc(&fresh.arena, 0), fresh.base + 128);
    EXPECT_EQ(sed_arena_alloc(&fresh.arena, 128), fresh.base + 128) << "a length of 0 reserves nothing";
}

TEST(SedRuntime, TensorLayouts)
{
    // rowStride and capacity count elements, while memSize counts bytes.
    struct Row {
        SED_SHAPE shape;
        int32_t elemSize;
        bool pad;
        int32_t rowStride;
        int32_t capacity;
        uint64_t memSize;
    };
    // Padding rounds a row up to 16 bytes: 5 floats are 20 bytes, hence 32 bytes or 8 elements,
    // and 3 rows hold 24. Rank 1 stays unpadded even when padding is asked for. The memory size is
    // 128 bytes plus the data rounded up to 128: 2 * 3 * 36 floats are 864 bytes, which round to
    // 896.
    const std::vector<Row> rows = {
        {sed_shape(3, 5), 4, true, 8, 24, 256},   {sed_shape(3, 5), 4, false, 5, 15, 256},
        {sed_shape(2, 5), 1, true, 16, 32, 256},  {sed_shape(2, 5), 2, true, 8, 16, 256},
        {sed_shape(5), 4, true, 5, 5, 256},       {sed_shape(2, 3, 33), 4, true, 36, 216, 128 + 896},
    };
    for (const Row &row : rows) {
        Area area;
        SED_TENSOR *t = area.tensor(row.shape, row.pad, row.elemSize);
        EXPECT_EQ(sed_row_stride(t), row.rowStride);
        EXPECT_EQ(t->capacity, row.capacity);
        EXPECT_EQ(sed_tensor_mem_size(row.shape, row.elemSize, row.pad), row.memSize);
    }
    Area area;
    SED_TENSOR *t = nullptr;
    // Rank 5 with only four dims to describe it: creation must refuse it, and its size must come
    // out as 0.
    SED_SHAPE five{{1, 1, 1, 1}, 5};
    EXPECT_EQ(sed_tensor_create(&area.arena, five, 4, true, &t), 0);
    EXPECT_EQ(sed_tensor_mem_size(five, 4, true), 0u);
}

TEST(SedRuntime, RefusedShapeChangesLeaveTheDims)
{
    Area area;
    SED_TENSOR *t = area.tensor(sed_shape(4, 6));
    // In these calls 0 is a refusal and TLV_SED_OK the success. The tensor has 4 rows of 6 padded
    // to 8, so a fifth row and a ninth column exceed its room, and neither its 24 values nor its
    // 32 places divide into 5 rows.
    EXPECT_EQ(sed_tensor_set_dim(t, 0, 5), 0);
    EXPECT_EQ(sed_tensor_set_dim(t, 1, 9), 0);
    EXPECT_EQ(sed_tensor_as_rows(t, 5), 0);
    EXPECT_EQ(t->rank, 2);
    EXPECT_EQ(t->dims[0], 4);
    EXPECT_EQ(t->dims[1], 6);
    EXPECT_EQ(sed_tensor_set_dim(t, 1, 8), TLV_SED_OK) << "up to the padded row";
    SED_TENSOR row{};
    // Rows count from 0, so row 4 is one past the last.
    EXPECT_EQ(sed_tensor_row(t, 4, &row), 0);
}

TEST(SedRuntime, RowCopiesAndMoves)
{
    Area area;
    SED_TENSOR *t = area.tensor(sed_shape(6, 3));
    // Rows of 3 floats are padded to 4, hence the step of 4. Each value is 10 * row + column, so
    // it tells where it came from.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c)
            sed_f32(t)[r * 4 + c] = static_cast<float>(10 * r + c);
    // Rows 1 to 3 move onto rows 2 to 4, and the ranges overlap. A plain ascending copy would
    // overwrite row 2 before reading it and leave 10 in all three; the right result is 10, 20, 30.
    ASSERT_EQ(sed_tensor_move_rows(t, 1, 2, 3), TLV_SED_OK);
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(sed_f32(t)[r * 4], static_cast<float>(10 * (r - 1)));
    // The plain copy refuses overlapping rows of one tensor; only the move takes them. The move
    // below is refused because two rows from row 5 would end at 7 in a tensor of 6.
    EXPECT_EQ(sed_tensor_copy_rows(t, t, 1, 1, 2), 0);
    EXPECT_EQ(sed_tensor_move_rows(t, 4, 5, 2), 0);
}

TEST(SedRuntime, Activations)
{
    Area area;
    SED_TENSOR *t = area.tensor(sed_shape(3, 2));
    // Row 1 probes overflow: exp(1000) is infinite in a float, so a softmax that doesn't first
    // bring the values down would give NaN in place of 1 and 0.
    const float in[3][2] = {{0, 0}, {1000, 0}, {-2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            sed_f32(t)[r * 4 + c] = in[r][c];
    SED_TENSOR *y = area.tensor(sed_shape(3, 2));
    ASSERT_EQ(sed_tensor_softmax_to(y, t), TLV_SED_OK);
    EXPECT_FLOAT_EQ(sed_f32(y)[0], 0.5f);
    EXPECT_FLOAT_EQ(sed_f32(y)[4], 1.0f);
    EXPECT_FLOAT_EQ(sed_f32(y)[5], 0.0f);
    ASSERT_EQ(sed_tensor_log_softmax_to(y, t), TLV_SED_OK);
    // Two equal inputs have probability 0.5 each, and ln 0.5 is -0.6931472.
    EXPECT_FLOAT_EQ(sed_f32(y)[0], -0.6931472f);
    ASSERT_EQ(sed_tensor_leaky_to(y, t, 0.1f), TLV_SED_OK);
    EXPECT_FLOAT_EQ(sed_f32(y)[8], -0.2f);
    EXPECT_FLOAT_EQ(sed_f32(y)[9], 3.0f);
    ASSERT_EQ(sed_tensor_relu_to(y, t), TLV_SED_OK);
    EXPECT_EQ(sed_f32(y)[8], 0.0f);
    EXPECT_EQ(sed_f32(y)[3], 0.0f) << "padding untouched";

    SED_TENSOR *l = area.tensor(sed_shape(2, 3));
    // The 0 at index 1 has no finite logarithm, so the whole call must be refused.
    const float bad[6] = {1, 0, 4, 8, 16, 32};
    for (int i = 0; i < 6; ++i)
        sed_f32(l)[(i / 3) * 4 + i % 3] = bad[i];
    EXPECT_EQ(sed_tensor_log(l), 0);
    sed_f32(l)[1] = 2;
    sed_f32(l)[0] = 1;
    sed_f32(l)[2] = 4;
    EXPECT_EQ(sed_tensor_log(l), TLV_SED_OK);
    // Index 6 is row 1, column 2, which was not rewritten after the refusal. It equals log(32)
    // only if the refused call left it alone; otherwise the logarithm would have been taken twice.
    EXPECT_FLOAT_EQ(sed_f32(l)[6], std::log(32.0f));

    const float x[] = {1, 3, 3};
    // On a tie the first index wins. The sums below take a count and a stride: 3 values at stride
    // 2 are 1, 3 and 5. Small whole numbers add exactly in floats, so plain equality will do.
    EXPECT_EQ(sed_vec_argmax(x, 3), 1);
    EXPECT_EQ(sed_vec_argmax(x, 1), 0);
    const float many[] = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(sed_vec_sum_strided(many, 7, 1), 28.0f);
    EXPECT_EQ(sed_vec_sum_strided(many, 3, 2), 1.0f + 3.0f + 5.0f);
}

// Every CBLAS product against its plain twin over a table of shapes, transposes and padded rows.
TEST(SedRuntime, BlasMatchesItsPlainTwin)
{
    struct Row {
        int32_t m, n, k;
        bool transA, transB;
        float beta;
    };
    // The last row has an inner size of 0, so the product adds nothing and only beta * C remains.
    // An inner size of 1 makes an outer product.
    const std::vector<Row> rows = {
        {3, 2, 5, false, false, 0.0f}, {3, 2, 5, false, true, 1.0f}, {7, 9, 13, true, false, 0.5f},
        {98, 3, 40, false, true, 1.0f}, {1, 17, 33, false, true, 0.0f}, {16, 64, 1, true, true, 1.0f},
        {5, 5, 0, false, false, 0.5f},
    };
    const uint32_t seed = 20;
    Lcg lcg(seed);
    for (const Row &row : rows) {
        Area area(1 << 20);
        // m, n and k describe the product after transposing, so a transposed operand is stored
        // with its sizes swapped: 7, 9, 13 with transA stores a as 13 by 7.
        SED_TENSOR *a = area.tensor(row.transA ? sed_shape(row.k, row.m) : sed_shape(row.m, row.k));
        SED_TENSOR *b = area.tensor(row.transB ? sed_shape(row.n, row.k) : sed_shape(row.k, row.n));
        SED_TENSOR *c1 = area.tensor(sed_shape(row.m, row.n));
        SED_TENSOR *c2 = area.tensor(sed_shape(row.m, row.n));
        // Noise fills the padding too, so a product that wrongly read past a row's end would not
        // find harmless zeros there.
        for (SED_TENSOR *t : {a, b, c1})
            for (int32_t i = 0; i < t->capacity; ++i)
                sed_f32(t)[i] = static_cast<float>(lcg.uniform(-1000, 1000)) / 1000.0f;
        // Both products must start from the same C, because a beta other than 0 carries the old
        // values into the result.
        for (int32_t i = 0; i < c1->capacity; ++i)
            sed_f32(c2)[i] = sed_f32(c1)[i];
        ASSERT_EQ(sed_tensor_gemm(a, row.transA, b, row.transB, row.beta, c1), TLV_SED_OK);
        ASSERT_EQ(sed_plain_gemm(a, row.transA, b, row.transB, row.beta, c2), TLV_SED_OK);
        for (int32_t i = 0; i < row.m; ++i)
            for (int32_t j = 0; j < row.n; ++j) {
                // Goes by the stride and stops at n, so padding is not compared.
                const int32_t at = i * c1->strides[0] + j;
                EXPECT_NEAR(sed_f32(c1)[at], sed_f32(c2)[at], 1e-4f) << "seed " << seed << " m " << row.m;
            }
        // The vector product takes no transpose flag, so it runs only where a is stored as m by k.
        if (!row.transA && row.n > 0) {
            SED_TENSOR *x = area.tensor(sed_shape(row.k));
            SED_TENSOR *y1 = area.tensor(sed_shape(row.m));
            SED_TENSOR *y2 = area.tensor(sed_shape(row.m));
            for (int32_t i = 0; i < row.k; ++i)
                sed_f32(x)[i] = static_cast<float>(lcg.uniform(-1000, 1000)) / 1000.0f;
            // Starting from 1 makes the beta term visible: with k = 0 and beta 0.5 every result is
            // 0.5.
            for (int32_t i = 0; i < row.m; ++i)
                sed_f32(y1)[i] = sed_f32(y2)[i] = 1.0f;
            ASSERT_EQ(sed_tensor_gemv(y1, 2.0f, a, x, row.beta), TLV_SED_OK);
            ASSERT_EQ(sed_plain_gemv(y2, 2.0f, a, x, row.beta), TLV_SED_OK);
            for (int32_t i = 0; i < row.m; ++i)
                EXPECT_NEAR(sed_f32(y1)[i], sed_f32(y2)[i], 1e-4f) << "seed " << seed << " m " << row.m;
        }
    }
    Area area;
    SED_TENSOR *a = area.tensor(sed_shape(3, 5));
    SED_TENSOR *b = area.tensor(sed_shape(4, 2));
    SED_TENSOR *c = area.tensor(sed_shape(3, 2));
    EXPECT_EQ(sed_tensor_gemm(a, false, b, false, 0.0f, c), 0) << "inner sizes differ";
}

} // namespace
} // namespace enginetest
