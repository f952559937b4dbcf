#include "engines/aacdec/aac_transform.h"

#include "engines/aacdec/aac_vector_lanes.h"

#include <emmintrin.h>

#include <cmath>

namespace aacdec {
namespace {

constexpr int kLongFft = 512;
constexpr int kShortFft = 64;

// Twiddles of one transform size, in single precision and split into real and imaginary parts so
// that four butterflies share one vector operation. `fft` holds, for every radix-2 pass of half
// length h (size / 2 down to 4), exp(-2 pi i j / 2h) for j < h at offset size - 2h.
template <int Size>
struct FastTables {
    alignas(16) float preRe[Size], preIm[Size];
    alignas(16) float postRe[Size], postIm[Size];
    alignas(16) float fftRe[Size], fftIm[Size];
    uint16_t bitReversed[Size];

    FastTables()
    {
        const int points = 2 * Size;
        const double pi = 3.14159265358979323846;
        for (int n = 0; n < Size; ++n) {
            preRe[n] = static_cast<float>(std::cos(pi * (n + 0.25) / points));
            preIm[n] = static_cast<float>(-std::sin(pi * (n + 0.25) / points));
            // The integer transform's division by points / 2 is folded into the last rotation.
            postRe[n] = static_cast<float>(std::cos(pi * n / points) / Size);
            postIm[n] = static_cast<float>(-std::sin(pi * n / points) / Size);
            int reversed = 0;
            for (int bit = 1, mirror = Size / 2; bit < Size; bit <<= 1, mirror >>= 1)
                reversed |= (n & bit) ? mirror : 0;
            bitReversed[n] = static_cast<uint16_t>(reversed);
        }
        for (int half = Size / 2; half >= 4; half /= 2) {
            for (int j = 0; j < half; ++j) {
                fftRe[Size - 2 * half + j] = static_cast<float>(std::cos(pi * j / half));
                fftIm[Size - 2 * half + j] = static_cast<float>(-std::sin(pi * j / half));
            }
        }
    }
};

template <int Size>
const FastTables<Size> &tables()
{
    static const FastTables<Size> built;
    return built;
}

// Radix-2 decimation in frequency down to blocks of four, four butterflies at a time.
template <int Size>
void radix2Passes(const FastTables<Size> &t, float *re, float *im)
{
    for (int half = Size / 2; half >= 4; half /= 2) {
        const float *wr = t.fftRe + Size - 2 * half;
        const float *wi = t.fftIm + Size - 2 * half;
        for (int base = 0; base < Size; base += 2 * half) {
            float *r0 = re + base, *i0 = im + base;
            float *r1 = r0 + half, *i1 = i0 + half;
            for (int j = 0; j < half; j += 4) {
                const __m128 ar = _mm_load_ps(r0 + j), ai = _mm_load_ps(i0 + j);
                const __m128 br = _mm_load_ps(r1 + j), bi = _mm_load_ps(i1 + j);
                const __m128 dr = _mm_sub_ps(ar, br), di = _mm_sub_ps(ai, bi);
                const __m128 cr = _mm_load_ps(wr + j), ci = _mm_load_ps(wi + j);
                _mm_store_ps(r0 + j, _mm_add_ps(ar, br));
                _mm_store_ps(i0 + j, _mm_add_ps(ai, bi));
                _mm_store_ps(r1 + j, _mm_sub_ps(_mm_mul_ps(dr, cr), _mm_mul_ps(di, ci)));
                _mm_store_ps(i1 + j, _mm_add_ps(_mm_mul_ps(dr, ci), _mm_mul_ps(di, cr)));
            }
        }
    }
}

// The last two passes on blocks of four values, four blocks at a time: transposed so that each
// vector holds one place of four blocks, then back.
template <int Size>
void radix4Tail(float *re, float *im)
{
    for (int base = 0; base < Size; base += 16) {
        __m128 r0 = _mm_load_ps(re + base), r1 = _mm_load_ps(re + base + 4);
        __m128 r2 = _mm_load_ps(re + base + 8), r3 = _mm_load_ps(re + base + 12);
        __m128 i0 = _mm_load_ps(im + base), i1 = _mm_load_ps(im + base + 4);
        __m128 i2 = _mm_load_ps(im + base + 8), i3 = _mm_load_ps(im + base + 12);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _MM_TRANSPOSE4_PS(i0, i1, i2, i3);
        // x0 + x2, x1 + x3, x0 - x2 and (x1 - x3)(-i), then their sums and differences.
        const __m128 ar0 = _mm_add_ps(r0, r2), ai0 = _mm_add_ps(i0, i2);
        const __m128 ar1 = _mm_add_ps(r1, r3), ai1 = _mm_add_ps(i1, i3);
        const __m128 ar2 = _mm_sub_ps(r0, r2), ai2 = _mm_sub_ps(i0, i2);
        const __m128 ar3 = _mm_sub_ps(i1, i3), ai3 = _mm_sub_ps(r3, r1);
        __m128 yr0 = _mm_add_ps(ar0, ar1), yi0 = _mm_add_ps(ai0, ai1);
        __m128 yr1 = _mm_sub_ps(ar0, ar1), yi1 = _mm_sub_ps(ai0, ai1);
        __m128 yr2 = _mm_add_ps(ar2, ar3), yi2 = _mm_add_ps(ai2, ai3);
        __m128 yr3 = _mm_sub_ps(ar2, ar3), yi3 = _mm_sub_ps(ai2, ai3);
        _MM_TRANSPOSE4_PS(yr0, yr1, yr2, yr3);
        _MM_TRANSPOSE4_PS(yi0, yi1, yi2, yi3);
        _mm_store_ps(re + base, yr0);
        _mm_store_ps(re + base + 4, yr1);
        _mm_store_ps(re + base + 8, yr2);
        _mm_store_ps(re + base + 12, yr3);
        _mm_store_ps(im + base, yi0);
        _mm_store_ps(im + base + 4, yi1);
        _mm_store_ps(im + base + 8, yi2);
        _mm_store_ps(im + base + 12, yi3);
    }
}

// Four values of the input at 2n, 2n + 2, 2n + 4, 2n + 6 and four at points - 1 - 2n downward.
inline __m128 evenValues(const int32_t *at)
{
    const __m128 low = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)));
    const __m128 high = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 4)));
    return _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
}

inline __m128 oddValuesDownward(const int32_t *end)
{
    const __m128 low = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 8)));
    const __m128 high = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i *>(end - 4)));
    return _mm_shuffle_ps(high, low, _MM_SHUFFLE(1, 3, 1, 3));
}

template <int Size>
void transform(const int32_t *input, float *output)
{
    constexpr int points = 2 * Size;
    const FastTables<Size> &t = tables<Size>();
    alignas(16) float re[Size];
    alignas(16) float im[Size];
    for (int n = 0; n < Size; n += 4) {
        const __m128 a = evenValues(input + 2 * n), b = oddValuesDownward(input + points - 2 * n);
        const __m128 cr = _mm_load_ps(t.preRe + n), ci = _mm_load_ps(t.preIm + n);
        _mm_store_ps(re + n, _mm_sub_ps(_mm_mul_ps(a, cr), _mm_mul_ps(b, ci)));
        _mm_store_ps(im + n, _mm_add_ps(_mm_mul_ps(a, ci), _mm_mul_ps(b, cr)));
    }
    radix2Passes(t, re, im);
    radix4Tail<Size>(re, im);
    // Back into natural order, rotated: y[2k] = Re(V[k] w[k]) in `even`, y[points - 1 - 2k] =
    // -Im(V[k] w[k]) in `odd`, then interleaved.
    alignas(16) float even[Size];
    alignas(16) float odd[Size];
    for (int k = 0; k < Size; ++k) {
        even[k] = re[t.bitReversed[k]];
        odd[k] = im[t.bitReversed[k]];
    }
    for (int k = 0; k < Size; k += 4) {
        const __m128 vr = _mm_load_ps(even + k), vi = _mm_load_ps(odd + k);
        const __m128 cr = _mm_load_ps(t.postRe + k), ci = _mm_load_ps(t.postIm + k);
        _mm_store_ps(even + k, _mm_sub_ps(_mm_mul_ps(vr, cr), _mm_mul_ps(vi, ci)));
        _mm_store_ps(odd + k, _mm_sub_ps(_mm_setzero_ps(), _mm_add_ps(_mm_mul_ps(vr, ci), _mm_mul_ps(vi, cr))));
    }
    // y[2k + 1] = odd[Size - 1 - k].
    for (int k = 0; k < Size; k += 4) {
        const __m128 a = _mm_load_ps(even + k), b = reversedLanes(_mm_load_ps(odd + Size - 4 - k));
        _mm_store_ps(output + 2 * k, _mm_unpacklo_ps(a, b));
        _mm_store_ps(output + 2 * k + 4, _mm_unpackhi_ps(a, b));
    }
}

} // namespace

void dctIvFloat(const int32_t *input, float *output, int points)
{
    if (points == 2 * kLongFft)
        transform<kLongFft>(input, output);
    else
        transform<kShortFft>(input, output);
}

} // namespace aacdec
