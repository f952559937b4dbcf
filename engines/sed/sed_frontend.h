#ifndef KELDRA_ENGINES_SED_FRONTEND_H
#define KELDRA_ENGINES_SED_FRONTEND_H

// Array front-ends: combine a block of 16-bit microphone channels into one float channel. An
// interleaved block is {sample times, channels}, a planar one {channels, sample times}; the output
// is a rank-1 float tensor whose length becomes the block's sample times. Raw 16-bit values are
// summed and divided by the channels used. Status: 1, or 0 when the block does not fit (not rank 2
// of 16-bit samples, more sample times than the output holds, a channel count the front-end does not
// handle).

#include "engines/sed/sed_tensor.h"

// Mean over the microphones the distance (metres) selects; 64 or 136 channels only.
int32_t sed_fe_subarray_mean(const SED_TENSOR *block, float distance, SED_TENSOR *out);
// Mean over all channels of a planar block.
int32_t sed_fe_channel_mean(const SED_TENSOR *block, SED_TENSOR *out);
// Delay-and-sum toward elevation alpha and azimuth beta (radians) at fs Hz, on the 64-microphone
// geometry; at most 64 channels.
int32_t sed_fe_delay_sum(const SED_TENSOR *block, float fs, float alpha, float beta, SED_TENSOR *out);
int32_t sed_fe_delay_sum_planar(const SED_TENSOR *block, float fs, float alpha, float beta, SED_TENSOR *out);

#endif
