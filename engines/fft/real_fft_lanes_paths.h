#ifndef KELDRA_ENGINES_REAL_FFT_LANES_PATHS_H
#define KELDRA_ENGINES_REAL_FFT_LANES_PATHS_H

// Both paths of real_fft_lanes, which picks one at run time; the tests run each against real_fft.

#include <cstdint>

// REAL_FFT_LANES floats, one per channel; 32-byte aligned, as real_fft_lanes asks of its data.
typedef float FloatLanes __attribute__((vector_size(32)));

void real_fft_lanes_plain(uint32_t n, int32_t direction, float *data, uint32_t *bitrev, float *table);

// Only on a processor with AVX2.
void real_fft_lanes_with_avx2(uint32_t n, int32_t direction, float *data, uint32_t *bitrev, float *table);

#endif
