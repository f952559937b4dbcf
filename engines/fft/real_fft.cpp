/*
 * Gives the shared transform template its C entry points for float, double and interleaved
 * channels, and unpacks the packed result into separate real and imaginary arrays.
 */
#include "engines/fft/real_fft.h"
#include "engines/fft/real_fft_kernel.h"

#include "engines/fft/real_fft_lanes_paths.h"

#include <cstring>

extern "C" void real_fft(uint32_t points, int32_t direction, float *a, uint32_t *ip, float *w)
{
    transform(points, direction, a, ip, w);
}

extern "C" void real_fft_f64(uint32_t points, int32_t direction, double *a, uint32_t *ip, double *w)
{
    transform(points, direction, a, ip, w);
}

extern "C" void real_fft_init(uint32_t *bitrev, float *table, float *data, uint32_t n)
{
    // Zero sizes make any valid n exceed four times the stored size, so the call below builds
    // fresh tables.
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
    // R[4096] arrives packed in a[1]; moved to a[8192], it is read by the loop as bin 4096.
    a[n] = a[1];
    a[1] = 0.0f;
    a[n + 1] = 0.0f;
    for (uint32_t k = 0; k <= n / 2; ++k) {
        re[k] = a[2 * k];
        // The transform sums with +sin, while e^(-ix) needs -sin.
        im[k] = -a[2 * k + 1];
    }
    return TLV_OK;
}

extern "C" void real_fft_lanes(uint32_t points, int32_t direction, float *data, uint32_t *bitrev, float *table)
{
    if (real_fft_lanes_avx2())
        real_fft_lanes_with_avx2(points, direction, data, bitrev, table);
    else
        real_fft_lanes_plain(points, direction, data, bitrev, table);
}

extern "C" int32_t real_fft_lanes_avx2(void)
{
    return __builtin_cpu_supports("avx2") ? 1 : 0;
}

void real_fft_lanes_plain(uint32_t points, int32_t direction, float *data, uint32_t *bitrev, float *table)
{
    // The tables stay scalar, so one twiddle multiplies the same value of every channel at once.
    transform(points, direction, reinterpret_cast<FloatLanes *>(data), bitrev, table);
}
