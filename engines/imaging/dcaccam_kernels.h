#ifndef KELDRA_ENGINES_DCACCAM_KERNELS_H
#define KELDRA_ENGINES_DCACCAM_KERNELS_H

#include "engines/common/vector_clones.h"
#include "engines/imaging/dcaccam_state.h"

namespace dcaccam {

// Beam power of every pixel for microphone values folded onto steering rows:
// out[p] = |sum_{r < rows} wr(p, r) s_r + i wi(p, r) d_r|^2, with wr(p, r) = wr[r * kPixels + p],
// wi likewise, s and d the values' sums and differences. A row of one microphone (s = d = v)
// adds w v; a row of a microphone and its mirror, whose weight is w's conjugate, adds
// w v + conj(w) u with the products of one. The fast form runs the rows in the outer loop, a few
// per pass, and the pixels in the inner one, so the pixels vectorise; each pixel still sums its
// rows in order with the same products, so the two forms give identical results. It leaves out
// the imaginary terms of the first values.realRows rows, which are zeros, and adding a zero
// changes no sum. acc is scratch of 2 x kPixels values.
void beamPowerFast(const float *wr, const float *wi, int rows, const RowValues &values, float *out, float *accRe,
                   float *accIm);
void beamPowerPlain(const float *wr, const float *wi, int rows, const RowValues &values, float *out);

// Values v of the rows' microphones folded onto the rows; none counted real.
void foldRows(const SteeringRows &rows, const float *vr, const float *vi, RowValues &values);
// Values v of `mics` microphones, each on a row of its own.
void ownRows(int mics, const float *vr, const float *vi, RowValues &values);

// c[i] = cos(x[i]), s[i] = sin(x[i]) in single precision. The fast form is a polynomial over a
// quarter turn after a three-part reduction by pi/2: within 2 units in the last place of the
// plain form for |x| up to 10^4 radians; beyond 2^22 radians it loses all accuracy (the band
// phases stay below 200 radians) but still answers values in [-1, 1]. NaN and the infinities give
// NaN, as the plain form does.
void sinCosFast(const float *x, float *c, float *s, int n);
void sinCosPlain(const float *x, float *c, float *s, int n);

// Camera-model steering weights of one band in the geometry's band steering, for the geometry's
// rows and the band's bin: through the cos/sin tables for 64 microphones, by cos and sin for 136. Built
// only when the band's bin differs from the one they were built for; needs the steering geometry.
void ensureBandSteering(DcaccamState &state, int band);

} // namespace dcaccam

#endif
