#include "engines/aacdec/aac_transform.h"

#include <emmintrin.h>

#include <cmath>

namespace aacdec {
namespace {

constexpr int kLongFft = 512;
constexpr int kShortFft = 64;
// The largest float below 2^31: results are clamped to it, as the integer transform saturates.
constexpr float kLargest = 2147483520.0f;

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

inline __m128i toInt32(__m128 v)
{
    return _mm_cvtps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_set1_ps(-kLargest)), _mm_set1_ps(kLargest)));
}

template <int Size>
void transform(int32_t *data)
{
    constexpr int points = 2 * Size;
    const FastTables<Size> &t = tables<Size>();
    alignas(16) float re[Size];
    alignas(16) float im[Size];
    for (int n = 0; n < Size; ++n) {
        const float a = static_cast<float>(data[2 * n]);
        const float b = static_cast<float>(data[points - 1 - 2 * n]);
        re[n] = a * t.preRe[n] - b * t.preIm[n];
        im[n] = a * t.preIm[n] + b * t.preRe[n];
    }
    radix2Passes(t, re, im);
    radix4Tail<Size>(re, im);
    alignas(16) float out[points];
    for (int k = 0; k < Size; ++k) {
        const int at = t.bitReversed[k];
        const float vr = re[at], vi = im[at];
        out[2 * k] = vr * t.postRe[k] - vi * t.postIm[k];
        out[points - 1 - 2 * k] = -(vr * t.postIm[k] + vi * t.postRe[k]);
    }
    for (int i = 0; i < points; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(data + i), toInt32(_mm_load_ps(out + i)));
}

} // namespace

void dctIvFast(int32_t *data, int points)
{
    if (points == 2 * kLongFft)
        transform<kLongFft>(data);
    else
        transform<kShortFft>(data);
}

} // namespace aacdec
