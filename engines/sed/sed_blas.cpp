/*
 * Multiplies matrices and vectors held in tensors, through OpenBLAS when it is available and in
 * plain loops otherwise. Each entry point first runs a shape check, whose result of 1 means go on
 * and whose other values are returned unchanged. The sed_tensor_* functions then settle empty
 * results, fetch the library's function table and hand over to their sed_plain_* twin when there
 * is no table or the inner dimension is 0. The result is written into the caller's output tensor.
 */
#include "engines/sed/sed_blas.h"

#include "engines/sed/openblas/sed_openblas.h"

namespace {

struct GemmShape {
    int32_t m, n, k;
};

int32_t checkGemm(const SED_TENSOR *a, bool transA, const SED_TENSOR *b, bool transB, const SED_TENSOR *c,
                  GemmShape *shape)
{
    if (!a || !b || !c || !a->data || !b->data || !c->data)
        return TLV_SED_ERR_NULL_TENSOR;
    if (a->rank != 2 || b->rank != 2 || c->rank != 2 || a->elemSize != 4 || b->elemSize != 4 || c->elemSize != 4)
        return 0;
    const int32_t m = c->dims[0];
    const int32_t n = c->dims[1];
    // The inner dimension k is read from A after its optional transpose, and B must agree with it.
    // A of 3 by 5, transposed, and B of 3 by 4 fit a C of 5 by 4 with k = 3.
    const int32_t k = transA ? a->dims[0] : a->dims[1];
    if ((transA ? a->dims[1] : a->dims[0]) != m || (transB ? b->dims[1] : b->dims[0]) != k ||
        (transB ? b->dims[0] : b->dims[1]) != n)
        return 0;
    *shape = GemmShape{m, n, k};
    return 1;
}

int32_t checkGemv(const SED_TENSOR *y, const SED_TENSOR *a, const SED_TENSOR *x)
{
    if (!y || !a || !x || !y->data || !a->data || !x->data)
        return TLV_SED_ERR_NULL_TENSOR;
    if (a->rank != 2 || x->rank != 1 || y->rank != 1 || a->dims[1] != x->dims[0] || a->dims[0] != y->dims[0])
        return 0;
    return 1;
}

} // namespace

int32_t sed_tensor_gemm(const SED_TENSOR *a, bool transA, const SED_TENSOR *b, bool transB, float beta,
                        SED_TENSOR *c)
{
    GemmShape s{};
    const int32_t status = checkGemm(a, transA, b, transB, c, &s);
    if (status != 1)
        return status;
    // An empty result counts as success and returns before the library would be loaded.
    if (s.m == 0 || s.n == 0)
        return 1;
    const SED_OPENBLAS *blas = sed_openblas();
    if (s.k == 0 || !blas) // k = 0: nothing to multiply, and OpenBLAS refuses a leading dimension of 0
        return sed_plain_gemm(a, transA, b, transB, beta, c);
    blas->sgemm(CblasRowMajor, transA ? CblasTrans : CblasNoTrans, transB ? CblasTrans : CblasNoTrans, s.m, s.n, s.k,
                1.0f, sed_f32(a), a->strides[0], sed_f32(b), b->strides[0], beta, sed_f32(c), c->strides[0]);
    return 1;
}

int32_t sed_plain_gemm(const SED_TENSOR *a, bool transA, const SED_TENSOR *b, bool transB, float beta,
                       SED_TENSOR *c)
{
    GemmShape s{};
    const int32_t status = checkGemm(a, transA, b, transB, c, &s);
    if (status != 1)
        return status;
    const int64_t lda = a->strides[0];
    const int64_t ldb = b->strides[0];
    for (int32_t i = 0; i < s.m; ++i) {
        float *row = sed_f32(c) + static_cast<int64_t>(i) * c->strides[0];
        for (int32_t j = 0; j < s.n; ++j) {
            float sum = 0.0f;
            for (int32_t p = 0; p < s.k; ++p) {
                // Transposing only swaps the roles of the indices; the data stays where it is.
                // With a row stride of 32, row 1 and column 2 lie at element 34.
                const float av = transA ? sed_f32(a)[p * lda + i] : sed_f32(a)[i * lda + p];
                const float bv = transB ? sed_f32(b)[j * ldb + p] : sed_f32(b)[p * ldb + j];
                sum += av * bv;
            }
            // With beta 0 the old value is not read, because 0 times a leftover NaN or infinity
            // would still be NaN.
            row[j] = beta == 0.0f ? sum : sum + beta * row[j];
        }
    }
    return 1;
}

int32_t sed_tensor_gemv(SED_TENSOR *y, float alpha, const SED_TENSOR *a, const SED_TENSOR *x, float beta)
{
    const int32_t status = checkGemv(y, a, x);
    if (status != 1)
        return status;
    if (a->dims[0] == 0)
        return 1;
    const SED_OPENBLAS *blas = sed_openblas();
    // A matrix with rows but no columns still has to scale y by beta, which the plain loop does
    // with a sum of 0.
    if (a->dims[1] == 0 || !blas)
        return sed_plain_gemv(y, alpha, a, x, beta);
    blas->sgemv(CblasRowMajor, CblasNoTrans, a->dims[0], a->dims[1], alpha, sed_f32(a), a->strides[0], sed_f32(x), 1,
                beta, sed_f32(y), 1);
    return 1;
}

int32_t sed_plain_gemv(SED_TENSOR *y, float alpha, const SED_TENSOR *a, const SED_TENSOR *x, float beta)
{
    const int32_t status = checkGemv(y, a, x);
    if (status != 1)
        return status;
    for (int32_t i = 0; i < a->dims[0]; ++i) {
        const float *row = sed_f32(a) + static_cast<int64_t>(i) * a->strides[0];
        float sum = 0.0f;
        for (int32_t j = 0; j < a->dims[1]; ++j)
            sum += row[j] * sed_f32(x)[j];
        float *out = sed_f32(y) + i;
        *out = beta == 0.0f ? alpha * sum : alpha * sum + beta * *out;
    }
    return 1;
}
