#include "engines/fft/real_fft.h"

#include <cmath>
#include <cstring>

namespace {

// Bit-reversal permutation of n values seen as n/2 complex pairs; ip is scratch of sqrt(n/2) words.
void bitReverse(int n, uint32_t *ip, float *a)
{
    ip[0] = 0;
    int l = n;
    int m = 1;
    while ((m << 3) < l) {
        l >>= 1;
        for (int j = 0; j < m; j++)
            ip[m + j] = ip[j] + static_cast<uint32_t>(l);
        m <<= 1;
    }
    const int m2 = 2 * m;
    auto swapPair = [a](int j1, int k1) {
        const float xr = a[j1], xi = a[j1 + 1];
        a[j1] = a[k1];
        a[j1 + 1] = a[k1 + 1];
        a[k1] = xr;
        a[k1 + 1] = xi;
    };
    if ((m << 3) == l) {
        for (int k = 0; k < m; k++) {
            for (int j = 0; j < k; j++) {
                int j1 = 2 * j + static_cast<int>(ip[k]);
                int k1 = 2 * k + static_cast<int>(ip[j]);
                swapPair(j1, k1);
                j1 += m2;
                k1 += 2 * m2;
                swapPair(j1, k1);
                j1 += m2;
                k1 -= m2;
                swapPair(j1, k1);
                j1 += m2;
                k1 += 2 * m2;
                swapPair(j1, k1);
            }
            const int j1 = 2 * k + m2 + static_cast<int>(ip[k]);
            swapPair(j1, j1 + m2);
        }
    } else {
        for (int k = 1; k < m; k++) {
            for (int j = 0; j < k; j++) {
                int j1 = 2 * j + static_cast<int>(ip[k]);
                int k1 = 2 * k + static_cast<int>(ip[j]);
                swapPair(j1, k1);
                j1 += m2;
                k1 += m2;
                swapPair(j1, k1);
            }
        }
    }
}

void makeTwiddles(int nw, uint32_t *ip, float *w)
{
    ip[0] = static_cast<uint32_t>(nw);
    ip[1] = 1;
    if (nw <= 2)
        return;
    const int nwh = nw >> 1;
    const float delta = std::atan(1.0f) / static_cast<float>(nwh);
    w[0] = 1.0f;
    w[1] = 0.0f;
    w[nwh] = static_cast<float>(std::cos(static_cast<double>(delta) * nwh));
    w[nwh + 1] = w[nwh];
    if (nwh > 2) {
        for (int j = 2; j < nwh; j += 2) {
            const float x = static_cast<float>(std::cos(static_cast<double>(delta) * j));
            const float y = static_cast<float>(std::sin(static_cast<double>(delta) * j));
            w[j] = x;
            w[j + 1] = y;
            w[nw - j] = y;
            w[nw - j + 1] = x;
        }
        bitReverse(nw, ip + 2, w);
    }
}

void makeCosines(int nc, uint32_t *ip, float *c)
{
    ip[1] = static_cast<uint32_t>(nc);
    if (nc <= 1)
        return;
    const int nch = nc >> 1;
    const float delta = std::atan(1.0f) / static_cast<float>(nch);
    c[0] = static_cast<float>(std::cos(static_cast<double>(delta) * nch));
    c[nch] = 0.5f * c[0];
    for (int j = 1; j < nch; j++) {
        c[j] = static_cast<float>(0.5 * std::cos(static_cast<double>(delta) * j));
        c[nc - j] = static_cast<float>(0.5 * std::sin(static_cast<double>(delta) * j));
    }
}

// First radix-4 stage, butterflies of length 8 with the twiddles of their block.
void firstStage(int n, float *a, const float *w)
{
    float x0r = a[0] + a[2], x0i = a[1] + a[3];
    float x1r = a[0] - a[2], x1i = a[1] - a[3];
    float x2r = a[4] + a[6], x2i = a[5] + a[7];
    float x3r = a[4] - a[6], x3i = a[5] - a[7];
    a[0] = x0r + x2r;
    a[1] = x0i + x2i;
    a[4] = x0r - x2r;
    a[5] = x0i - x2i;
    a[2] = x1r - x3i;
    a[3] = x1i + x3r;
    a[6] = x1r + x3i;
    a[7] = x1i - x3r;
    float wk1r = w[2];
    x0r = a[8] + a[10];
    x0i = a[9] + a[11];
    x1r = a[8] - a[10];
    x1i = a[9] - a[11];
    x2r = a[12] + a[14];
    x2i = a[13] + a[15];
    x3r = a[12] - a[14];
    x3i = a[13] - a[15];
    a[8] = x0r + x2r;
    a[9] = x0i + x2i;
    a[12] = x2i - x0i;
    a[13] = x0r - x2r;
    x0r = x1r - x3i;
    x0i = x1i + x3r;
    a[10] = wk1r * (x0r - x0i);
    a[11] = wk1r * (x0r + x0i);
    x0r = x3i + x1r;
    x0i = x3r - x1i;
    a[14] = wk1r * (x0i - x0r);
    a[15] = wk1r * (x0i + x0r);
    int k1 = 0;
    for (int j = 16; j < n; j += 16) {
        k1 += 2;
        const int k2 = 2 * k1;
        const float wk2r = w[k1], wk2i = w[k1 + 1];
        wk1r = w[k2];
        float wk1i = w[k2 + 1];
        float wk3r = wk1r - 2 * wk2i * wk1i;
        float wk3i = 2 * wk2i * wk1r - wk1i;
        x0r = a[j] + a[j + 2];
        x0i = a[j + 1] + a[j + 3];
        x1r = a[j] - a[j + 2];
        x1i = a[j + 1] - a[j + 3];
        x2r = a[j + 4] + a[j + 6];
        x2i = a[j + 5] + a[j + 7];
        x3r = a[j + 4] - a[j + 6];
        x3i = a[j + 5] - a[j + 7];
        a[j] = x0r + x2r;
        a[j + 1] = x0i + x2i;
        x0r -= x2r;
        x0i -= x2i;
        a[j + 4] = wk2r * x0r - wk2i * x0i;
        a[j + 5] = wk2r * x0i + wk2i * x0r;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j + 2] = wk1r * x0r - wk1i * x0i;
        a[j + 3] = wk1r * x0i + wk1i * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        a[j + 6] = wk3r * x0r - wk3i * x0i;
        a[j + 7] = wk3r * x0i + wk3i * x0r;
        wk1r = w[k2 + 2];
        wk1i = w[k2 + 3];
        wk3r = wk1r - 2 * wk2r * wk1i;
        wk3i = 2 * wk2r * wk1r - wk1i;
        x0r = a[j + 8] + a[j + 10];
        x0i = a[j + 9] + a[j + 11];
        x1r = a[j + 8] - a[j + 10];
        x1i = a[j + 9] - a[j + 11];
        x2r = a[j + 12] + a[j + 14];
        x2i = a[j + 13] + a[j + 15];
        x3r = a[j + 12] - a[j + 14];
        x3i = a[j + 13] - a[j + 15];
        a[j + 8] = x0r + x2r;
        a[j + 9] = x0i + x2i;
        x0r -= x2r;
        x0i -= x2i;
        a[j + 12] = -wk2i * x0r - wk2r * x0i;
        a[j + 13] = -wk2i * x0i + wk2r * x0r;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j + 10] = wk1r * x0r - wk1i * x0i;
        a[j + 11] = wk1r * x0i + wk1i * x0r;
        x0r = x1r + x3i;
        x0i = x1i - x3r;
        a[j + 14] = wk3r * x0r - wk3i * x0i;
        a[j + 15] = wk3r * x0i + wk3i * x0r;
    }
}

// One radix-4 butterfly without twiddles on a[j], a[j+l], a[j+2l], a[j+3l].
inline void butterfly(float *a, int j, int l, float &x0r, float &x0i, float &x1r, float &x1i, float &x2r,
                      float &x2i, float &x3r, float &x3i)
{
    const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
    x0r = a[j] + a[j1];
    x0i = a[j + 1] + a[j1 + 1];
    x1r = a[j] - a[j1];
    x1i = a[j + 1] - a[j1 + 1];
    x2r = a[j2] + a[j3];
    x2i = a[j2 + 1] + a[j3 + 1];
    x3r = a[j2] - a[j3];
    x3i = a[j2 + 1] - a[j3 + 1];
}

// Middle radix-4 stage of span l.
void middleStage(int n, int l, float *a, const float *w)
{
    float x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
    const int m = l << 2;
    for (int j = 0; j < l; j += 2) {
        butterfly(a, j, l, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
        const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
        a[j] = x0r + x2r;
        a[j + 1] = x0i + x2i;
        a[j2] = x0r - x2r;
        a[j2 + 1] = x0i - x2i;
        a[j1] = x1r - x3i;
        a[j1 + 1] = x1i + x3r;
        a[j3] = x1r + x3i;
        a[j3 + 1] = x1i - x3r;
    }
    float wk1r = w[2];
    for (int j = m; j < l + m; j += 2) {
        butterfly(a, j, l, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
        const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
        a[j] = x0r + x2r;
        a[j + 1] = x0i + x2i;
        a[j2] = x2i - x0i;
        a[j2 + 1] = x0r - x2r;
        x0r = x1r - x3i;
        x0i = x1i + x3r;
        a[j1] = wk1r * (x0r - x0i);
        a[j1 + 1] = wk1r * (x0r + x0i);
        x0r = x3i + x1r;
        x0i = x3r - x1i;
        a[j3] = wk1r * (x0i - x0r);
        a[j3 + 1] = wk1r * (x0i + x0r);
    }
    int k1 = 0;
    const int m2 = 2 * m;
    for (int k = m2; k < n; k += m2) {
        k1 += 2;
        const int k2 = 2 * k1;
        const float wk2r = w[k1], wk2i = w[k1 + 1];
        wk1r = w[k2];
        float wk1i = w[k2 + 1];
        float wk3r = wk1r - 2 * wk2i * wk1i;
        float wk3i = 2 * wk2i * wk1r - wk1i;
        for (int j = k; j < l + k; j += 2) {
            butterfly(a, j, l, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
            const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
            a[j] = x0r + x2r;
            a[j + 1] = x0i + x2i;
            x0r -= x2r;
            x0i -= x2i;
            a[j2] = wk2r * x0r - wk2i * x0i;
            a[j2 + 1] = wk2r * x0i + wk2i * x0r;
            x0r = x1r - x3i;
            x0i = x1i + x3r;
            a[j1] = wk1r * x0r - wk1i * x0i;
            a[j1 + 1] = wk1r * x0i + wk1i * x0r;
            x0r = x1r + x3i;
            x0i = x1i - x3r;
            a[j3] = wk3r * x0r - wk3i * x0i;
            a[j3 + 1] = wk3r * x0i + wk3i * x0r;
        }
        wk1r = w[k2 + 2];
        wk1i = w[k2 + 3];
        wk3r = wk1r - 2 * wk2r * wk1i;
        wk3i = 2 * wk2r * wk1r - wk1i;
        for (int j = k + m; j < l + (k + m); j += 2) {
            butterfly(a, j, l, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
            const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
            a[j] = x0r + x2r;
            a[j + 1] = x0i + x2i;
            x0r -= x2r;
            x0i -= x2i;
            a[j2] = -wk2i * x0r - wk2r * x0i;
            a[j2 + 1] = -wk2i * x0i + wk2r * x0r;
            x0r = x1r - x3i;
            x0i = x1i + x3r;
            a[j1] = wk1r * x0r - wk1i * x0i;
            a[j1 + 1] = wk1r * x0i + wk1i * x0r;
            x0r = x1r + x3i;
            x0i = x1i - x3r;
            a[j3] = wk3r * x0r - wk3i * x0i;
            a[j3 + 1] = wk3r * x0i + wk3i * x0r;
        }
    }
}

// Radix-4 stages up to the last one, shared by both directions; returns the span of the last stage.
int innerStages(int n, float *a, const float *w)
{
    int l = 2;
    if (n > 8) {
        firstStage(n, a, w);
        l = 8;
        while ((l << 2) < n) {
            middleStage(n, l, a, w);
            l <<= 2;
        }
    }
    return l;
}

void complexForward(int n, float *a, const float *w)
{
    const int l = innerStages(n, a, w);
    if ((l << 2) == n) {
        float x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
        for (int j = 0; j < l; j += 2) {
            butterfly(a, j, l, x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i);
            const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
            a[j] = x0r + x2r;
            a[j + 1] = x0i + x2i;
            a[j2] = x0r - x2r;
            a[j2 + 1] = x0i - x2i;
            a[j1] = x1r - x3i;
            a[j1 + 1] = x1i + x3r;
            a[j3] = x1r + x3i;
            a[j3 + 1] = x1i - x3r;
        }
    } else {
        for (int j = 0; j < l; j += 2) {
            const int j1 = j + l;
            const float x0r = a[j] - a[j1], x0i = a[j + 1] - a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] += a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

// The backward complex transform: the forward stages on conjugated data, conjugated again in the
// last stage.
void complexBackward(int n, float *a, const float *w)
{
    const int l = innerStages(n, a, w);
    if ((l << 2) == n) {
        for (int j = 0; j < l; j += 2) {
            const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
            const float x0r = a[j] + a[j1], x0i = -a[j + 1] - a[j1 + 1];
            const float x1r = a[j] - a[j1], x1i = -a[j + 1] + a[j1 + 1];
            const float x2r = a[j2] + a[j3], x2i = a[j2 + 1] + a[j3 + 1];
            const float x3r = a[j2] - a[j3], x3i = a[j2 + 1] - a[j3 + 1];
            a[j] = x0r + x2r;
            a[j + 1] = x0i - x2i;
            a[j2] = x0r - x2r;
            a[j2 + 1] = x0i + x2i;
            a[j1] = x1r - x3i;
            a[j1 + 1] = x1i - x3r;
            a[j3] = x1r + x3i;
            a[j3 + 1] = x1i + x3r;
        }
    } else {
        for (int j = 0; j < l; j += 2) {
            const int j1 = j + l;
            const float x0r = a[j] - a[j1], x0i = -a[j + 1] + a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] = -a[j + 1] - a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

void realSplitForward(int n, float *a, int nc, const float *c)
{
    const int m = n >> 1;
    const int ks = 2 * nc / m;
    int kk = 0;
    for (int j = 2; j < m; j += 2) {
        const int k = n - j;
        kk += ks;
        const float wkr = 0.5f - c[nc - kk];
        const float wki = c[kk];
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        const float yr = wkr * xr - wki * xi;
        const float yi = wkr * xi + wki * xr;
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

void realSplitBackward(int n, float *a, int nc, const float *c)
{
    a[1] = -a[1];
    const int m = n >> 1;
    const int ks = 2 * nc / m;
    int kk = 0;
    for (int j = 2; j < m; j += 2) {
        const int k = n - j;
        kk += ks;
        const float wkr = 0.5f - c[nc - kk];
        const float wki = c[kk];
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        const float yr = wkr * xr + wki * xi;
        const float yi = wkr * xi - wki * xr;
        a[j] -= yr;
        a[j + 1] = yi - a[j + 1];
        a[k] += yr;
        a[k + 1] = yi - a[k + 1];
    }
    a[m + 1] = -a[m + 1];
}

bool validSize(uint32_t n)
{
    return n >= 2 && n <= (1u << 30) && (n & (n - 1)) == 0;
}

} // namespace

extern "C" void real_fft(uint32_t points, int32_t direction, float *a, uint32_t *ip, float *w)
{
    if (!validSize(points))
        return;
    const int n = static_cast<int>(points);
    int nw = static_cast<int>(ip[0]);
    if (n > (nw << 2)) {
        nw = n >> 2;
        makeTwiddles(nw, ip, w);
    }
    int nc = static_cast<int>(ip[1]);
    if (n > (nc << 2)) {
        nc = n >> 2;
        makeCosines(nc, ip, w + nw);
    }
    if (direction >= 0) {
        if (n > 4) {
            bitReverse(n, ip + 2, a);
            complexForward(n, a, w);
            realSplitForward(n, a, nc, w + nw);
        } else if (n == 4) {
            complexForward(n, a, w);
        }
        const float xi = a[0] - a[1];
        a[0] += a[1];
        a[1] = xi;
    } else {
        a[1] = 0.5f * (a[0] - a[1]);
        a[0] -= a[1];
        if (n > 4) {
            realSplitBackward(n, a, nc, w + nw);
            bitReverse(n, ip + 2, a);
            complexBackward(n, a, w);
        } else if (n == 4) {
            complexForward(n, a, w);
        }
    }
}

extern "C" void real_fft_init(uint32_t *bitrev, float *table, float *data, uint32_t n)
{
    bitrev[0] = 0;
    bitrev[1] = 0;
    real_fft(n, 1, data, bitrev, table);
}

extern "C" int32_t real_fft_spectrum(const float *samples, float *re, float *im, REAL_FFT_WORK *work)
{
    constexpr uint32_t n = REAL_FFT_SPECTRUM_POINTS;
    float *a = work->data;
    std::memset(a, 0, sizeof(work->data));
    std::memcpy(a, samples, n * sizeof(float));
    real_fft(n, 1, a, work->bitrev, work->table);
    a[n] = a[1];
    a[1] = 0.0f;
    a[n + 1] = 0.0f;
    for (uint32_t k = 0; k <= n / 2; ++k) {
        re[k] = a[2 * k];
        im[k] = -a[2 * k + 1];
    }
    return TLV_OK;
}
