#ifndef KELDRA_ENGINES_AAC_TRANSFORM_H
#define KELDRA_ENGINES_AAC_TRANSFORM_H

#include <stdint.h>

namespace aacdec {

// DCT-IV of `points` (1024 or 128) Q5 coefficients in place, y[k] = sum x[n] cos(pi/M (n+1/2)(k+1/2)),
// through a complex FFT of points / 2. The result is divided by points / 2, which makes it the
// inverse MDCT's 2/N scaling in Q6 PCM (the sample value times 64), saturated to 32 bits.
void dctIv(int32_t *data, int points);

// dctIv in single precision with vector butterflies, from `input` into `output` (points values,
// 16-byte aligned, apart from the input): the same values within the rounding of floats (a few
// parts in ten million of the largest), neither rounded to integers nor saturated. Its tables are
// built once per size, on the first call of each.
void dctIvFloat(const int32_t *input, float *output, int points);

} // namespace aacdec

#endif
