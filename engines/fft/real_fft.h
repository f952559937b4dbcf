#ifndef KELDRA_ENGINES_REAL_FFT_H
#define KELDRA_ENGINES_REAL_FFT_H

/*
 * Real FFT, radix 4, in place, in the packed layout of Ooura's fft4g rdft, in single precision
 * (real_fft) and in double precision (real_fft_f64, whose tables are double too).
 * Allocates nothing and keeps no state outside the two work arrays that the caller owns.
 * A pair of work arrays must not be used by two threads at the same time.
 *
 * Work arrays for a transform of n points:
 *   bitrev: at least 2 + sqrt(n / 2) words. Word 0 is the size of the twiddle part built last,
 *           word 1 the size of the cosine part; the rest is bit-reversal scratch. Set word 0 and
 *           word 1 to 0 before the first use (or call real_fft_init): tables are then built by
 *           the first call and rebuilt only when a larger n arrives (n > 4 x the stored size).
 *   table:  at least n / 2 values (twiddles, then the cosine table of the real split).
 */

#include "engines/common/tlv_common.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Points of the imaging engine's block spectrum and the size of its work area. */
#define REAL_FFT_SPECTRUM_POINTS 8192u
#define REAL_FFT_WORK_WORDS 8200u

/*
 * In-place transform of n points; n is a power of two from 2 to 2^30, other n leave the data
 * untouched.
 * direction >= 0, forward, with R[k] = sum_j a[j] cos(2 pi j k / n) and
 * I[k] = sum_j a[j] sin(2 pi j k / n):
 *     a[2k] = R[k] (0 <= k < n/2), a[2k+1] = I[k] (0 < k < n/2), a[1] = R[n/2].
 *     I[k] has the opposite sign of the imaginary part of sum_j a[j] e^(-2 pi i j k / n).
 * direction < 0, backward, same layout in; out a[j] = (R[0] + R[n/2] cos(pi j)) / 2
 *     + sum_{k=1}^{n/2-1} (R[k] cos(2 pi j k / n) + I[k] sin(2 pi j k / n)).
 *     Backward after forward gives the input times n/2.
 */
void real_fft(uint32_t n, int32_t direction, float *data, uint32_t *bitrev, float *table);

/*
 * real_fft in double precision: data, table and the atan, cos and sin behind the table are all
 * double. The same layout, sign convention, scaling and table rules; its table is its own (a table
 * built by real_fft cannot serve it, nor the other way round).
 */
void real_fft_f64(uint32_t n, int32_t direction, double *data, uint32_t *bitrev, double *table);

/*
 * Marks the tables as not built and runs one forward transform of n points over `data` (n values,
 * overwritten), so that the tables exist before the first real use.
 */
void real_fft_init(uint32_t *bitrev, float *table, float *data, uint32_t n);

/* Channels that real_fft_lanes transforms side by side. */
#define REAL_FFT_LANES 8u

/*
 * real_fft of REAL_FFT_LANES channels at once, their values interleaved: data[REAL_FFT_LANES * j + c]
 * is value j of channel c, in and out (n * REAL_FFT_LANES floats, 32-byte aligned). Each channel gets
 * exactly what real_fft gives it (the same operations in the same order); the same rules for n, and
 * the same work arrays and table rules (one pair of work arrays serves both functions). Runs with
 * AVX2 where the processor has it (see real_fft_lanes_avx2), otherwise in plain C++.
 */
void real_fft_lanes(uint32_t n, int32_t direction, float *data, uint32_t *bitrev, float *table);

/* 1 when real_fft_lanes runs with AVX2 on this processor, 0 when it runs in plain C++. */
int32_t real_fft_lanes_avx2(void);

/* Work area of real_fft_spectrum: bit-reversal words, cos/sin table and transform data. */
typedef struct REAL_FFT_WORK {
    uint32_t bitrev[REAL_FFT_WORK_WORDS];
    float table[REAL_FFT_WORK_WORDS];
    float data[REAL_FFT_WORK_WORDS];
} REAL_FFT_WORK;

/*
 * Forward spectrum of one block of 8192 samples: re[k] + i im[k] = sum_j x[j] e^(-2 pi i j k / 8192)
 * for the 4097 bins k = 0..4096 (im[0] = im[4096] = 0). `re` may be `samples` itself: the real parts
 * then overwrite the first 4097 samples. `im` must not overlap `samples` or `re`. `work` must have
 * been set up by real_fft_init for at least 8192 points, or have words 0 and 1 of bitrev zeroed.
 * Returns TLV_OK.
 */
int32_t real_fft_spectrum(const float *samples, float *re, float *im, REAL_FFT_WORK *work);

#ifdef __cplusplus
}
#endif

#endif
