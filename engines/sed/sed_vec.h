#ifndef KELDRA_ENGINES_SED_VEC_H
#define KELDRA_ENGINES_SED_VEC_H

// Row kernels of the sound-event runtime: one row of n floats at a time. Destination and source
// may be the same row.

#include <cstdint>

// 1 / (1 + exp(-x)), the exponent's argument clamped to +-88.3762626647949.
float sed_sigmoid(float x);
float sed_vec_max(const float *x, int32_t n);
// Index of the largest element, the first of equal maxima; 0 for fewer than 2 elements.
int32_t sed_vec_argmax(const float *x, int32_t n);
// Sum of n elements every `step` elements: groups of four summed ((a + b) + c) + d and added to the
// running sum, the last one to four added one by one.
float sed_vec_sum_strided(const float *x, int32_t n, int32_t step);
void sed_vec_scale(float *x, int32_t n, float c);
void sed_vec_max_scalar_to(float *dst, const float *x, int32_t n, float c);
void sed_vec_leaky_to(float *dst, const float *x, int32_t n, float slope);
// exp(x - max) times the reciprocal of their sum.
void sed_vec_softmax_to(float *dst, const float *x, int32_t n);
// x - max - log(sum of exp(x - max)).
void sed_vec_log_softmax_to(float *dst, const float *x, int32_t n);
// Natural log in place; stops at the first element that is not positive and answers 0.
int32_t sed_vec_log(float *x, int32_t n);

#endif
