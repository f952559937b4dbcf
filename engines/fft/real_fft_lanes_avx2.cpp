// real_fft_lanes compiled for AVX2: one instruction per operation on all eight channels.
#include "engines/fft/real_fft_kernel.h"
#include "engines/fft/real_fft_lanes_paths.h"

void real_fft_lanes_with_avx2(uint32_t points, int32_t direction, float *data, uint32_t *bitrev, float *table)
{
    transform(points, direction, reinterpret_cast<FloatLanes *>(data), bitrev, table);
}
