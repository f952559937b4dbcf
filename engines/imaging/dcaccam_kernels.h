#ifndef KELDRA_ENGINES_DCACCAM_KERNELS_H
#define KELDRA_ENGINES_DCACCAM_KERNELS_H

#include "engines/common/vector_clones.h"
#include "engines/imaging/dcaccam_state.h"

namespace dcaccam {

// Beam power of every pixel for one vector v of microphone values:
// out[p] = |sum_{m < mics} w(p, m) v_m|^2, with w(p, m) = wr[m * kPixels + p] + i wi[m * kPixels + p].
// The fast form runs the microphones in the outer loop, a few per pass, and the pixels in the
// inner one, so the pixels vectorise; each pixel still sums its microphones in order with the same
// products, so the two forms give identical results. acc is scratch of 2 x kPixels values.
void beamPowerFast(const float *wr, const float *wi, int mics, const float *vr, const float *vi, float *out,
                   float *accRe, float *accIm);
void beamPowerPlain(const float *wr, const float *wi, int mics, const float *vr, const float *vi, float *out);

// c[i] = cos(x[i]), s[i] = sin(x[i]) in single precision. The fast form is a polynomial over a
// quarter turn after a three-part reduction by pi/2: within 2 units in the last place of the
// plain form for |x| up to 10^4 radians; beyond 2^22 radians it loses all accuracy (the band
// phases stay below 200 radians) but still answers values in [-1, 1]. NaN and the infinities give
// NaN, as the plain form does.
void sinCosFast(const float *x, float *c, float *s, int n);
void sinCosPlain(const float *x, float *c, float *s, int n);

// Camera-model steering weights of one band in the geometry's band steering, for the state's array
// and the band's bin: through the cos/sin tables for 64 microphones, by cos and sin for 136. Built
// only when the band's bin differs from the one they were built for; needs the steering geometry.
void ensureBandSteering(DcaccamState &state, int band);

} // namespace dcaccam

#endif
