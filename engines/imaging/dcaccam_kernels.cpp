#include "engines/imaging/dcaccam_kernels.h"

#include "engines/imaging/dcaccam_geometry.h"

#include <cmath>
#include <cstring>

namespace dcaccam {

namespace {

// Adds `Count` rows' terms to every pixel's sums, each pixel's in row order; the imaginary ones
// only unless `Real`. More rows per pass load and store the sums less often.
template <int Count, bool Real>
KELDRA_CLONE_INLINE void addRows(const float *wr, const float *wi, const float *sr, const float *si,
                                 const float *dr, const float *di, float *__restrict re, float *__restrict im)
{
    for (int p = 0; p < kPixels; ++p) {
        float sumRe = re[p];
        float sumIm = im[p];
        for (int k = 0; k < Count; ++k) {
            const float cr = wr[static_cast<size_t>(k) * kPixels + p];
            const float ci = wi[static_cast<size_t>(k) * kPixels + p];
            sumRe += cr * sr[k] - ci * di[k];
            if (!Real)
                sumIm += cr * si[k] + ci * dr[k];
        }
        re[p] = sumRe;
        if (!Real)
            im[p] = sumIm;
    }
}

// Rows first..end in passes of four, then one by one.
template <bool Real>
KELDRA_CLONE_INLINE void addRowRange(const float *wr, const float *wi, int first, int end, const RowValues &values,
                                     float *__restrict re, float *__restrict im)
{
    constexpr int kPass = 4;
    int r = first;
    for (; r + kPass <= end; r += kPass)
        addRows<kPass, Real>(wr + static_cast<size_t>(r) * kPixels, wi + static_cast<size_t>(r) * kPixels,
                             values.sumRe + r, values.sumIm + r, values.diffRe + r, values.diffIm + r, re, im);
    for (; r < end; ++r)
        addRows<1, Real>(wr + static_cast<size_t>(r) * kPixels, wi + static_cast<size_t>(r) * kPixels,
                         values.sumRe + r, values.sumIm + r, values.diffRe + r, values.diffIm + r, re, im);
}

} // namespace

KELDRA_WIDE_VECTOR_CLONES
void beamPowerFast(const float *wr, const float *wi, int rows, const RowValues &values, float *out, float *accRe,
                   float *accIm)
{
    float *__restrict re = accRe;
    float *__restrict im = accIm;
    for (int p = 0; p < kPixels; ++p) {
        re[p] = 0.0f;
        im[p] = 0.0f;
    }
    const int realRows = values.realRows < rows ? values.realRows : rows;
    addRowRange<true>(wr, wi, 0, realRows, values, re, im);
    addRowRange<false>(wr, wi, realRows, rows, values, re, im);
    for (int p = 0; p < kPixels; ++p)
        out[p] = re[p] * re[p] + im[p] * im[p];
}

void beamPowerPlain(const float *wr, const float *wi, int rows, const RowValues &values, float *out)
{
    for (int p = 0; p < kPixels; ++p) {
        float re = 0.0f;
        float im = 0.0f;
        for (int r = 0; r < rows; ++r) {
            const float cr = wr[static_cast<size_t>(r) * kPixels + p];
            const float ci = wi[static_cast<size_t>(r) * kPixels + p];
            re += cr * values.sumRe[r] - ci * values.diffIm[r];
            im += cr * values.sumIm[r] + ci * values.diffRe[r];
        }
        out[p] = re * re + im * im;
    }
}

void foldRows(const SteeringRows &rows, const float *vr, const float *vi, RowValues &values)
{
    values.realRows = 0;
    for (int r = 0; r < rows.count; ++r) {
        const int m = rows.mic[r];
        const int mirror = rows.mirror[r];
        if (mirror < 0) {
            values.sumRe[r] = values.diffRe[r] = vr[m];
            values.sumIm[r] = values.diffIm[r] = vi[m];
        } else {
            values.sumRe[r] = vr[m] + vr[mirror];
            values.sumIm[r] = vi[m] + vi[mirror];
            values.diffRe[r] = vr[m] - vr[mirror];
            values.diffIm[r] = vi[m] - vi[mirror];
        }
    }
}

void ownRows(int mics, const float *vr, const float *vi, RowValues &values)
{
    values.realRows = 0;
    for (int m = 0; m < mics; ++m) {
        values.sumRe[m] = values.diffRe[m] = vr[m];
        values.sumIm[m] = values.diffIm[m] = vi[m];
    }
}

KELDRA_VECTOR_CLONES
void sinCosFast(const float *x, float *c, float *s, int n)
{
    // pi/2 in three parts whose products with the quadrant count are exact.
    constexpr float kP1 = 1.5703125f;
    constexpr float kP2 = 4.837512969970703125e-4f;
    constexpr float kP3 = 7.54978995489188216e-8f;
    constexpr float kTwoOverPi = 0.636619772367581343f;
    // Adding and removing 1.5 x 2^23 rounds to the nearest integer.
    constexpr float kRounder = 12582912.0f;
    constexpr float kReducedLimit = 0.8f;
    for (int i = 0; i < n; ++i) {
        const float v = x[i];
        const float shifted = v * kTwoOverPi + kRounder;
        const float q = shifted - kRounder;
        // The rounded count sits in the low mantissa bits of the shifted value.
        uint32_t quadrant;
        std::memcpy(&quadrant, &shifted, sizeof(float));
        // Within the accurate range |r| <= pi/4; far beyond it the reduction leaves anything up to
        // infinity, which the polynomials would carry out. Bounded, the answers stay in [-1, 1] (a NaN
        // stays NaN, as the plain form answers for NaN and the infinities).
        float r = ((v - q * kP1) - q * kP2) - q * kP3;
        r = r > kReducedLimit ? kReducedLimit : (r < -kReducedLimit ? -kReducedLimit : r);
        const float r2 = r * r;
        const float sinPoly = r + r * r2 * (-1.6666654611e-1f + r2 * (8.3321608736e-3f + r2 * -1.9515295891e-4f));
        const float cosPoly =
            1.0f - 0.5f * r2 + r2 * r2 * (4.166664568298827e-2f + r2 * (-1.388731625493765e-3f + r2 * 2.443315711809948e-5f));
        // Odd quadrants swap sine and cosine; quadrants 2, 3 negate the sine, 1, 2 the cosine.
        uint32_t sinBits, cosBits;
        std::memcpy(&sinBits, &sinPoly, sizeof(float));
        std::memcpy(&cosBits, &cosPoly, sizeof(float));
        const uint32_t swap = 0u - (quadrant & 1);
        uint32_t outSin = (sinBits & ~swap) | (cosBits & swap);
        uint32_t outCos = (cosBits & ~swap) | (sinBits & swap);
        outSin ^= (quadrant & 2) << 30;
        outCos ^= ((quadrant + 1) & 2) << 30;
        std::memcpy(&s[i], &outSin, sizeof(float));
        std::memcpy(&c[i], &outCos, sizeof(float));
    }
}

void sinCosPlain(const float *x, float *c, float *s, int n)
{
    for (int i = 0; i < n; ++i) {
        c[i] = std::cos(x[i]);
        s[i] = std::sin(x[i]);
    }
}

void ensureBandSteering(DcaccamState &state, int band)
{
    SteeringGeometry &geometry = geometryOf(state);
    const int32_t bin = state.bandBins[band];
    if (geometry.steeredBin[band] == bin)
        return;
    const MicPosition *mics = micsFor(state.channels);
    const float scale = static_cast<float>(bin) * kTwoPi * kBinHz;
    for (int r = 0; r < geometry.rows.count; ++r) {
        const MicPosition mic = mics[geometry.rows.mic[r]];
        float *cosRow = geometry.bandCos[band][r];
        float *sinRow = geometry.bandSin[band][r];
        if (state.channels == 64) {
            tableSteering(state, geometry.dirX, geometry.dirY, mic, scale, cosRow, sinRow);
        } else {
            steeringPhases(geometry.dirX, geometry.dirY, mic, scale, state.phase);
            sinCosFast(state.phase, cosRow, sinRow, kPixels);
        }
    }
    geometry.steeredBin[band] = bin;
}

} // namespace dcaccam
