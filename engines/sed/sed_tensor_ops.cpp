/*
 * Applies activations and simple arithmetic to float tensors one innermost row at a time. Each
 * operation passes a small kernel to a shared row walker, which checks the operands once and
 * locates every row through the strides of its own tensor, so padded and packed tensors can be
 * mixed. In-place operations pass one tensor as both operands and use only the destination
 * pointer.
 */
#include "engines/sed/sed_tensor_ops.h"

#include "engines/sed/openblas/sed_openblas.h"
#include "engines/sed/sed_vec.h"

#include <cmath>
#include <cstring>

namespace {

// Only the element size is recorded, so an int32 tensor passes too; callers must pass float data.
bool usable(const SED_TENSOR *t)
{
    return t->rank >= 1 && t->rank <= kSedMaxRank && t->elemSize == 4;
}

// The kernel gets logical columns only, never padding. A zero outer dimension gives no rows, so
// the kernel is not called, the answer is 1, and sed_tensor_row_offset never divides by that zero.
template <typename Kernel>
int32_t eachRow(SED_TENSOR *dst, const SED_TENSOR *src, Kernel kernel)
{
    if (!dst || !src || !dst->data || !src->data)
        return TLV_SED_ERR_NULL_TENSOR;
    if (!usable(dst) || !usable(src) || !sed_tensor_same_shape(dst, src))
        return 0;
    const int32_t rows = src->rank >= 2 ? sed_tensor_rows_of(src) : 1;
    const int32_t n = sed_inner(src);
    for (int32_t r = 0; r < rows; ++r)
        kernel(sed_row_f32(dst, r), sed_row_f32(src, r), n);
    return 1;
}

} // namespace

int32_t sed_tensor_relu_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) { sed_vec_max_scalar_to(d, s, n, 0.0f); });
}

int32_t sed_tensor_leaky_to(SED_TENSOR *dst, const SED_TENSOR *src, float slope)
{
    return eachRow(dst, src, [slope](float *d, const float *s, int32_t n) { sed_vec_leaky_to(d, s, n, slope); });
}

int32_t sed_tensor_softmax_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) { sed_vec_softmax_to(d, s, n); });
}

int32_t sed_tensor_log_softmax_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) { sed_vec_log_softmax_to(d, s, n); });
}

int32_t sed_tensor_copy_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) {
        if (d != s)
            std::memmove(d, s, sizeof(float) * static_cast<size_t>(n));
    });
}

int32_t sed_tensor_tanh_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = std::tanh(s[i]);
    });
}

int32_t sed_tensor_swish_to(SED_TENSOR *dst, const SED_TENSOR *src)
{
    return eachRow(dst, src, [](float *d, const float *s, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = s[i] * sed_sigmoid(s[i]);
    });
}

int32_t sed_tensor_scale(SED_TENSOR *t, float c)
{
    const SED_OPENBLAS *blas = sed_openblas();
    return eachRow(t, t, [c, blas](float *d, const float *, int32_t n) {
        // Empty rows fall through to the loop, which does nothing for them.
        if (n > 0 && blas)
            blas->sscal(n, c, d, 1);
        else
            for (int32_t i = 0; i < n; ++i)
                d[i] *= c;
    });
}

// The walker cannot stop early, so the flag turns the remaining rows into no-ops after the first
// failure. Elements before the failing one have already been replaced, so a 0 from here can leave
// the tensor partly converted.
int32_t sed_tensor_log(SED_TENSOR *t)
{
    bool positive = true;
    const int32_t status = eachRow(t, t, [&positive](float *d, const float *, int32_t n) {
        if (positive)
            positive = sed_vec_log(d, n) == 1;
    });
    // A refusal or null error from the walker passes through unchanged; only a completed walk is
    // turned into 0.
    return status == 1 && !positive ? 0 : status;
}

int32_t sed_tensor_add_mul_scalar(SED_TENSOR *t, float add, float mul)
{
    return eachRow(t, t, [add, mul](float *d, const float *, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            d[i] = (d[i] + add) * mul;
    });
}
