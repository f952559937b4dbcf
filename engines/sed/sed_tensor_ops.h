#ifndef KELDRA_ENGINES_SED_TENSOR_OPS_H
#define KELDRA_ENGINES_SED_TENSOR_OPS_H

// Activations and row-wise arithmetic over float tensors, applied row by row (a row is the
// innermost dimension). The `_to` forms iterate over the source's shape and address the destination
// through its own strides; in-place forms work on one tensor. Null tensor or data:
// TLV_SED_ERR_NULL_TENSOR; rank outside 1..4 or shapes that differ: 0.

#include "engines/sed/sed_tensor.h"

int32_t sed_tensor_relu_to(SED_TENSOR *dst, const SED_TENSOR *src);
int32_t sed_tensor_leaky_to(SED_TENSOR *dst, const SED_TENSOR *src, float slope);
int32_t sed_tensor_softmax_to(SED_TENSOR *dst, const SED_TENSOR *src);
int32_t sed_tensor_log_softmax_to(SED_TENSOR *dst, const SED_TENSOR *src);
int32_t sed_tensor_copy_to(SED_TENSOR *dst, const SED_TENSOR *src);
int32_t sed_tensor_tanh_to(SED_TENSOR *dst, const SED_TENSOR *src);
// x sigmoid(x).
int32_t sed_tensor_swish_to(SED_TENSOR *dst, const SED_TENSOR *src);
// Every element times c, one cblas_sscal per row (a plain loop where OpenBLAS cannot be loaded).
int32_t sed_tensor_scale(SED_TENSOR *t, float c);
// Natural log of every element; the first element that is not positive ends it with 0.
int32_t sed_tensor_log(SED_TENSOR *t);
// Every element x becomes (x + add) * mul, in single precision.
int32_t sed_tensor_add_mul_scalar(SED_TENSOR *t, float add, float mul);

#endif
