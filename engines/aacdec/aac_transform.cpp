#include "engines/aacdec/aac_transform.h"

#include "engines/aacdec/aac_fixed.h"
#include "engines/aacdec/aac_tables.h"

namespace aacdec {
namespace {

// Inputs are brought below 2^28 so that the complex values stay below 2^28.5 in magnitude: every
// FFT pass divides by its radix, so no sum of a pass leaves 32 bits.
constexpr int kInputBits = 28;
constexpr int kFftTableSize = 512;

inline void rotate(int32_t re, int32_t im, int32_t c, int32_t s, int32_t &outRe, int32_t &outIm)
{
    // (re + i im)(c + i s)
    outRe = static_cast<int32_t>((static_cast<int64_t>(re) * c - static_cast<int64_t>(im) * s + (int64_t(1) << 30)) >> 31);
    outIm = static_cast<int32_t>((static_cast<int64_t>(re) * s + static_cast<int64_t>(im) * c + (int64_t(1) << 30)) >> 31);
}

void bitReverse(int32_t *z, int size)
{
    for (int i = 1, j = 0; i < size; ++i) {
        int bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j |= bit;
        if (i < j) {
            const int32_t re = z[2 * i], im = z[2 * i + 1];
            z[2 * i] = z[2 * j];
            z[2 * i + 1] = z[2 * j + 1];
            z[2 * j] = re;
            z[2 * j + 1] = im;
        }
    }
}

void radix2Pass(int32_t *z, int size)
{
    for (int i = 0; i < size; i += 2) {
        const int32_t ar = z[2 * i], ai = z[2 * i + 1], br = z[2 * i + 2], bi = z[2 * i + 3];
        z[2 * i] = (ar + br + 1) >> 1;
        z[2 * i + 1] = (ai + bi + 1) >> 1;
        z[2 * i + 2] = (ar - br + 1) >> 1;
        z[2 * i + 3] = (ai - bi + 1) >> 1;
    }
}

// Radix-4 passes after the bit reversal, from groups of 4 * quarter points, each divided by 4.
void radix4Passes(int32_t *z, int size, int quarter)
{
    for (; quarter < size; quarter *= 4) {
        const int group = 4 * quarter;
        const int stride = kFftTableSize / group;
        for (int j = 0; j < quarter; ++j) {
            const int32_t c1 = kFftTwiddle512[2 * j * stride], s1 = kFftTwiddle512[2 * j * stride + 1];
            const int32_t c2 = kFftTwiddle512[4 * j * stride], s2 = kFftTwiddle512[4 * j * stride + 1];
            const int32_t c3 = kFftTwiddle512[6 * j * stride], s3 = kFftTwiddle512[6 * j * stride + 1];
            for (int base = j; base < size; base += group) {
                int32_t *p0 = z + 2 * base;
                int32_t *p1 = p0 + 2 * quarter;
                int32_t *p2 = p1 + 2 * quarter;
                int32_t *p3 = p2 + 2 * quarter;
                const int32_t t0r = p0[0], t0i = p0[1];
                int32_t t1r, t1i, t2r, t2i, t3r, t3i;
                rotate(p1[0], p1[1], c2, s2, t1r, t1i);
                rotate(p2[0], p2[1], c1, s1, t2r, t2i);
                rotate(p3[0], p3[1], c3, s3, t3r, t3i);
                const int32_t ar = t0r + t1r, ai = t0i + t1i;
                const int32_t br = t0r - t1r, bi = t0i - t1i;
                const int32_t cr = t2r + t3r, ci = t2i + t3i;
                const int32_t dr = t2r - t3r, di = t2i - t3i;
                p0[0] = (ar + cr + 2) >> 2;
                p0[1] = (ai + ci + 2) >> 2;
                p2[0] = (ar - cr + 2) >> 2;
                p2[1] = (ai - ci + 2) >> 2;
                // (b - i d) and (b + i d)
                p1[0] = (br + di + 2) >> 2;
                p1[1] = (bi - dr + 2) >> 2;
                p3[0] = (br - di + 2) >> 2;
                p3[1] = (bi + dr + 2) >> 2;
            }
        }
    }
}

} // namespace

void dctIv(int32_t *data, int points)
{
    const int size = points / 2;
    const int32_t *pre = points == 1024 ? kPreTwiddle1024 : kPreTwiddle128;
    const int32_t *post = points == 1024 ? kPostTwiddle1024 : kPostTwiddle128;

    uint32_t largest = 0;
    for (int i = 0; i < points; ++i)
        largest |= magnitude(data[i]);
    const int excess = bitLength(largest) - kInputBits;
    const int shift = excess > 0 ? excess : 0;

    // v[n] = (x[2n] + i x[M-1-2n]) exp(-i pi (n + 1/4) / M), computed for n and size-1-n together
    // because the two read and write the same four places.
    for (int n = 0; n < size / 2; ++n) {
        const int m = size - 1 - n;
        const int32_t a = data[2 * n] >> shift, b = data[points - 1 - 2 * n] >> shift;
        const int32_t c = data[2 * m] >> shift, d = data[points - 1 - 2 * m] >> shift;
        rotate(a, b, pre[2 * n], pre[2 * n + 1], data[2 * n], data[2 * n + 1]);
        rotate(c, d, pre[2 * m], pre[2 * m + 1], data[2 * m], data[2 * m + 1]);
    }

    bitReverse(data, size);
    int quarter = 1;
    if (size == 512) {
        radix2Pass(data, size);
        quarter = 2;
    }
    radix4Passes(data, size, quarter);

    // y[2k] = Re(V[k] w[k]), y[M-1-2k] = -Im(V[k] w[k]), again two at a time; then back to the
    // input scale.
    for (int k = 0; k < size / 2; ++k) {
        const int m = size - 1 - k;
        int32_t kr, ki, mr, mi;
        rotate(data[2 * k], data[2 * k + 1], post[2 * k], post[2 * k + 1], kr, ki);
        rotate(data[2 * m], data[2 * m + 1], post[2 * m], post[2 * m + 1], mr, mi);
        data[2 * k] = kr;
        data[points - 1 - 2 * k] = -ki;
        data[2 * m] = mr;
        data[points - 1 - 2 * m] = -mi;
    }
    if (shift) {
        for (int i = 0; i < points; ++i)
            data[i] = scaleByPowerOfTwo(data[i], -shift);
    }
}

} // namespace aacdec
