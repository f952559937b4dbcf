#ifndef KELDRA_ENGINES_SED_BLAS_H
#define KELDRA_ENGINES_SED_BLAS_H

// Matrix products of the sound-event runtime on rank-2 float tensors, row-major, with the padded
// row strides as leading dimensions (no repacking). The sed_tensor_* forms call OpenBLAS through
// CBLAS (sed_openblas.h); the sed_plain_* twins compute the same in plain loops, check them and
// stand in where OpenBLAS cannot be loaded. Shapes that
// do not fit: 0; null tensors or data: TLV_SED_ERR_NULL_TENSOR.

#include "engines/sed/sed_tensor.h"

// C = op(A) op(B) + beta C with M = C.dims[0], N = C.dims[1].
int32_t sed_tensor_gemm(const SED_TENSOR *a, bool transA, const SED_TENSOR *b, bool transB, float beta,
                        SED_TENSOR *c);
int32_t sed_plain_gemm(const SED_TENSOR *a, bool transA, const SED_TENSOR *b, bool transB, float beta,
                       SED_TENSOR *c);
// y = alpha A x + beta y, A rank 2, x and y rank 1 (unit stride).
int32_t sed_tensor_gemv(SED_TENSOR *y, float alpha, const SED_TENSOR *a, const SED_TENSOR *x, float beta);
int32_t sed_plain_gemv(SED_TENSOR *y, float alpha, const SED_TENSOR *a, const SED_TENSOR *x, float beta);

#endif
