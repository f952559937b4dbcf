#ifndef KELDRA_ENGINES_AAC_SYNTHESIS_H
#define KELDRA_ENGINES_AAC_SYNTHESIS_H

#include "engines/aacdec/aac_state.h"

namespace aacdec {

// Inverse transform of the channel's coefficients (destroyed), windowing by its window sequence
// and shape, overlap-add with output channel `output`, 1024 PCM samples into
// pcm[output + channels * n], and the new overlap and window shape stored for the next block.
// By the state's choice of kernels: the integer ones below, or synthesiseFast.
void synthesise(DecoderState &state, ChannelData &channel, int output, int channels, int16_t *pcm);

// synthesise in single precision with vector operations: the same samples within one step. The
// coefficients are left as they were.
void synthesiseFast(DecoderState &state, ChannelData &channel, int output, int channels, int16_t *pcm);

} // namespace aacdec

#endif
