#ifndef KELDRA_ENGINES_REAL_FFT_KERNEL_H
#define KELDRA_ENGINES_REAL_FFT_KERNEL_H

// The transform itself, private to the FFT library. It is written once for any value type: a
// float or double, or a vector holding one float of each of several channels side by side, whose
// arithmetic then runs every channel at once. It lives in an unnamed namespace on purpose: each
// source file that includes it (the plain one, and the one built for AVX2) gets its own copies, so
// the linker can never hand the plain path a copy compiled for AVX2.

#include <cmath>
#include <cstdint>

namespace {


// Bit-reversal permutation of n values seen as n/2 complex pairs; ip is scratch of sqrt(n/2) words.
template <typename V>
void bitReverse(int n, uint32_t *ip, V *a)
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
        const V xr = a[j1], xi = a[j1 + 1];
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

template <typename T>
void makeTwiddles(int nw, uint32_t *ip, T *w)
{
    ip[0] = static_cast<uint32_t>(nw);
    ip[1] = 1;
    if (nw <= 2)
        return;
    const int nwh = nw >> 1;
    const T delta = std::atan(T(1)) / static_cast<T>(nwh);
    w[0] = T(1);
    w[1] = T(0);
    w[nwh] = static_cast<T>(std::cos(static_cast<double>(delta) * nwh));
    w[nwh + 1] = w[nwh];
    if (nwh > 2) {
        for (int j = 2; j < nwh; j += 2) {
            const T x = static_cast<T>(std::cos(static_cast<double>(delta) * j));
            const T y = static_cast<T>(std::sin(static_cast<double>(delta) * j));
            w[j] = x;
            w[j + 1] = y;
            w[nw - j] = y;
            w[nw - j + 1] = x;
        }
        bitReverse(nw, ip + 2, w);
    }
}

template <typename T>
void makeCosines(int nc, uint32_t *ip, T *c)
{
    ip[1] = static_cast<uint32_t>(nc);
    if (nc <= 1)
        return;
    const int nch = nc >> 1;
    const T delta = std::atan(T(1)) / static_cast<T>(nch);
    c[0] = static_cast<T>(std::cos(static_cast<double>(delta) * nch));
    c[nch] = T(0.5) * c[0];
    for (int j = 1; j < nch; j++) {
        c[j] = static_cast<T>(0.5 * std::cos(static_cast<double>(delta) * j));
        c[nc - j] = static_cast<T>(0.5 * std::sin(static_cast<double>(delta) * j));
    }
}

template <typename V>
struct Quad {
    V x0r, x0i, x1r, x1i, x2r, x2i, x3r, x3i;
};

// Sums and differences of a[j], a[j+l], a[j+2l], a[j+3l] (complex values).
template <typename V>
inline Quad<V> load(const V *a, int j, int l)
{
    const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
    return {a[j] + a[j1],   a[j + 1] + a[j1 + 1], a[j] - a[j1],   a[j + 1] - a[j1 + 1],
            a[j2] + a[j3], a[j2 + 1] + a[j3 + 1], a[j2] - a[j3], a[j2 + 1] - a[j3 + 1]};
}

// Radix-4 butterfly without twiddles.
template <typename V>
inline void plainButterfly(V *a, int j, int l)
{
    const Quad<V> q = load(a, j, l);
    const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
    a[j] = q.x0r + q.x2r;
    a[j + 1] = q.x0i + q.x2i;
    a[j2] = q.x0r - q.x2r;
    a[j2 + 1] = q.x0i - q.x2i;
    a[j1] = q.x1r - q.x3i;
    a[j1 + 1] = q.x1i + q.x3r;
    a[j3] = q.x1r + q.x3i;
    a[j3 + 1] = q.x1i - q.x3r;
}

// Radix-4 butterfly whose twiddles are the eighth turn (cos = sin = wk1r) and its multiples.
template <typename V, typename T>
inline void eighthTurnButterfly(V *a, int j, int l, T wk1r)
{
    const Quad<V> q = load(a, j, l);
    const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
    a[j] = q.x0r + q.x2r;
    a[j + 1] = q.x0i + q.x2i;
    a[j2] = q.x2i - q.x0i;
    a[j2 + 1] = q.x0r - q.x2r;
    V x0r = q.x1r - q.x3i;
    V x0i = q.x1i + q.x3r;
    a[j1] = wk1r * (x0r - x0i);
    a[j1 + 1] = wk1r * (x0r + x0i);
    x0r = q.x3i + q.x1r;
    x0i = q.x3r - q.x1i;
    a[j3] = wk1r * (x0i - x0r);
    a[j3 + 1] = wk1r * (x0i + x0r);
}

// Radix-4 butterfly with twiddles w1, w2 and w3 on its outputs 1, 2 and 3.
template <typename V, typename T>
inline void twiddledButterfly(V *a, int j, int l, T wk1r, T wk1i, T wk2r, T wk2i, T wk3r, T wk3i)
{
    const Quad<V> q = load(a, j, l);
    const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
    a[j] = q.x0r + q.x2r;
    a[j + 1] = q.x0i + q.x2i;
    V x0r = q.x0r - q.x2r;
    V x0i = q.x0i - q.x2i;
    a[j2] = wk2r * x0r - wk2i * x0i;
    a[j2 + 1] = wk2r * x0i + wk2i * x0r;
    x0r = q.x1r - q.x3i;
    x0i = q.x1i + q.x3r;
    a[j1] = wk1r * x0r - wk1i * x0i;
    a[j1 + 1] = wk1r * x0i + wk1i * x0r;
    x0r = q.x1r + q.x3i;
    x0i = q.x1i - q.x3r;
    a[j3] = wk3r * x0r - wk3i * x0i;
    a[j3 + 1] = wk3r * x0i + wk3i * x0r;
}

// One radix-4 stage of span l over all n values; the first stage has span 2.
template <typename V, typename T>
void radix4Stage(int n, int l, V *a, const T *w)
{
    const int m = l << 2;
    for (int j = 0; j < l; j += 2)
        plainButterfly(a, j, l);
    for (int j = m; j < l + m; j += 2)
        eighthTurnButterfly(a, j, l, w[2]);
    int k1 = 0;
    const int m2 = 2 * m;
    for (int k = m2; k < n; k += m2) {
        k1 += 2;
        const int k2 = 2 * k1;
        const T wk2r = w[k1], wk2i = w[k1 + 1];
        T wk1r = w[k2], wk1i = w[k2 + 1];
        for (int j = k; j < l + k; j += 2)
            twiddledButterfly(a, j, l, wk1r, wk1i, wk2r, wk2i, wk1r - 2 * wk2i * wk1i, 2 * wk2i * wk1r - wk1i);
        // The second half of the block: its second twiddle is the first turned by a quarter.
        wk1r = w[k2 + 2];
        wk1i = w[k2 + 3];
        for (int j = k + m; j < l + (k + m); j += 2)
            twiddledButterfly(a, j, l, wk1r, wk1i, -wk2i, wk2r, wk1r - 2 * wk2r * wk1i, 2 * wk2r * wk1r - wk1i);
    }
}

// Radix-4 stages up to the last one, shared by both directions; returns the span of the last stage.
template <typename V, typename T>
int innerStages(int n, V *a, const T *w)
{
    int l = 2;
    if (n > 8) {
        radix4Stage(n, 2, a, w);
        l = 8;
        while ((l << 2) < n) {
            radix4Stage(n, l, a, w);
            l <<= 2;
        }
    }
    return l;
}

template <typename V, typename T>
void complexForward(int n, V *a, const T *w)
{
    const int l = innerStages(n, a, w);
    if ((l << 2) == n) {
        for (int j = 0; j < l; j += 2)
            plainButterfly(a, j, l);
    } else {
        for (int j = 0; j < l; j += 2) {
            const int j1 = j + l;
            const V x0r = a[j] - a[j1], x0i = a[j + 1] - a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] += a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

// The backward complex transform: the forward stages on conjugated data, conjugated again in the
// last stage.
template <typename V, typename T>
void complexBackward(int n, V *a, const T *w)
{
    const int l = innerStages(n, a, w);
    if ((l << 2) == n) {
        for (int j = 0; j < l; j += 2) {
            const int j1 = j + l, j2 = j1 + l, j3 = j2 + l;
            const V x0r = a[j] + a[j1], x0i = -a[j + 1] - a[j1 + 1];
            const V x1r = a[j] - a[j1], x1i = -a[j + 1] + a[j1 + 1];
            const V x2r = a[j2] + a[j3], x2i = a[j2 + 1] + a[j3 + 1];
            const V x3r = a[j2] - a[j3], x3i = a[j2 + 1] - a[j3 + 1];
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
            const V x0r = a[j] - a[j1], x0i = -a[j + 1] + a[j1 + 1];
            a[j] += a[j1];
            a[j + 1] = -a[j + 1] - a[j1 + 1];
            a[j1] = x0r;
            a[j1 + 1] = x0i;
        }
    }
}

// Splits the half-length complex transform into the real one (forward), or joins it back
// (backward, which also conjugates the values it joins).
template <bool Forward, typename V, typename T>
void realSplit(int n, V *a, int nc, const T *c)
{
    const int m = n >> 1;
    const int ks = 2 * nc / m;
    int kk = 0;
    for (int j = 2; j < m; j += 2) {
        const int k = n - j;
        kk += ks;
        const T wkr = T(0.5) - c[nc - kk];
        const T wki = c[kk];
        const V xr = a[j] - a[k];
        const V xi = a[j + 1] + a[k + 1];
        if (Forward) {
            const V yr = wkr * xr - wki * xi;
            const V yi = wkr * xi + wki * xr;
            a[j] -= yr;
            a[j + 1] -= yi;
            a[k] += yr;
            a[k + 1] -= yi;
        } else {
            const V yr = wkr * xr + wki * xi;
            const V yi = wkr * xi - wki * xr;
            a[j] -= yr;
            a[j + 1] = yi - a[j + 1];
            a[k] += yr;
            a[k + 1] = yi - a[k + 1];
        }
    }
}

inline bool validSize(uint32_t n)
{
    return n >= 2 && n <= (1u << 30) && (n & (n - 1)) == 0;
}

// One transform of values V (a number, or one number of each of several channels side by side)
// with tables of numbers T.
template <typename V, typename T>
void transform(uint32_t points, int32_t direction, V *a, uint32_t *ip, T *w)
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
            realSplit<true>(n, a, nc, w + nw);
        } else if (n == 4) {
            complexForward(n, a, w);
        }
        const V xi = a[0] - a[1];
        a[0] += a[1];
        a[1] = xi;
    } else {
        a[1] = T(0.5) * (a[0] - a[1]);
        a[0] -= a[1];
        if (n > 4) {
            a[1] = -a[1];
            realSplit<false>(n, a, nc, w + nw);
            a[(n >> 1) + 1] = -a[(n >> 1) + 1];
            bitReverse(n, ip + 2, a);
            complexBackward(n, a, w);
        } else if (n == 4) {
            complexForward(n, a, w);
        }
    }
}

} // namespace

#endif
