#ifndef KELDRA_ENGINES_AAC_CHANNEL_TOOLS_H
#define KELDRA_ENGINES_AAC_CHANNEL_TOOLS_H

#include "engines/aacdec/aac_state.h"
#include "engines/aacdec/aac_tables.h"

// The spectral tools between dequantisation and the inverse transform. Each works on the Q5
// coefficients of the current element's channels in the state.
namespace aacdec {

// M/S and intensity stereo of a channel pair with a common window.
void applyStereo(DecoderState &state, const RateTables &rate);

// Noise substitution of channel `index` (0 or 1) of an element with `channels` channels.
void applyNoise(DecoderState &state, const RateTables &rate, int index, int channels);

// Temporal noise shaping of one channel.
void applyTns(const RateTables &rate, ChannelData &channel);

inline bool msUsed(const DecoderState &state, int group, int band)
{
    return (state.msUsed[group][band >> 3] >> (band & 7)) & 1;
}

} // namespace aacdec

#endif
