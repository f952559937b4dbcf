/*
 * Plain loops over float arrays that serve as row kernels. The `_to` forms finish reading an
 * element before they write the same index, so source and destination may be the same array.
 */
#include "engines/sed/sed_vec.h"

#include <cmath>

float sed_sigmoid(float x)
{
    // The exponential of this limit still fits in a float, so the denominator stays finite for
    // large negative inputs.
    const float limit = 88.3762626647949f;
    const float clamped = x > limit ? limit : x < -limit ? -limit : x;
    return 1.0f / (1.0f + std::exp(-clamped));
}

// Needs n >= 1, since the first element is read unconditionally.
float sed_vec_max(const float *x, int32_t n)
{
    float m = x[0];
    for (int32_t i = 1; i < n; ++i)
        m = x[i] > m ? x[i] : m;
    return m;
}

// The strict comparison keeps the lowest index among equal maxima.
int32_t sed_vec_argmax(const float *x, int32_t n)
{
    int32_t best = 0;
    for (int32_t i = 1; i < n; ++i)
        if (x[i] > x[best])
            best = i;
    return best;
}

float sed_vec_sum_strided(const float *x, int32_t n, int32_t step)
{
    float sum = 0.0f;
    int32_t i = 0;
    // The last one to four elements go to the tail loop: n = 8 takes one group and four single
    // steps. Regrouping the additions could change the rounding.
    for (; n - i > 4; i += 4) {
        const int64_t k = static_cast<int64_t>(i) * step;
        sum += ((x[k] + x[k + step]) + x[k + 2 * step]) + x[k + 3 * step];
    }
    for (; i < n; ++i)
        sum += x[static_cast<int64_t>(i) * step];
    return sum;
}

void sed_vec_scale(float *x, int32_t n, float c)
{
    for (int32_t i = 0; i < n; ++i)
        x[i] *= c;
}

void sed_vec_max_scalar_to(float *dst, const float *x, int32_t n, float c)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = x[i] > c ? x[i] : c;
}

void sed_vec_leaky_to(float *dst, const float *x, int32_t n, float slope)
{
    for (int32_t i = 0; i < n; ++i)
        dst[i] = x[i] >= 0.0f ? x[i] : slope * x[i];
}

void sed_vec_softmax_to(float *dst, const float *x, int32_t n)
{
    if (n <= 0)
        return;
    // Subtracting the maximum makes the largest exponential 1, so nothing overflows and the sum is
    // at least 1: {1000, 1000} gives {0.5, 0.5}.
    const float m = sed_vec_max(x, n);
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        dst[i] = std::exp(x[i] - m);
        sum += dst[i];
    }
    sed_vec_scale(dst, n, 1.0f / sum);
}

// Working with logarithms throughout avoids taking the log of a probability that has underflowed
// to 0.
void sed_vec_log_softmax_to(float *dst, const float *x, int32_t n)
{
    if (n <= 0)
        return;
    const float m = sed_vec_max(x, n);
    float sum = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        dst[i] = x[i] - m;
        sum += std::exp(dst[i]);
    }
    const float logSum = std::log(sum);
    for (int32_t i = 0; i < n; ++i)
        dst[i] -= logSum;
}

int32_t sed_vec_log(float *x, int32_t n)
{
    for (int32_t i = 0; i < n; ++i) {
        // The negated test also stops on NaN, which a plain `<= 0` would let through.
        if (!(x[i] > 0.0f))
            return 0;
        x[i] = std::log(x[i]);
    }
    return 1;
}
