#ifndef KELDRA_ENGINES_AAC_RAW_BLOCK_H
#define KELDRA_ENGINES_AAC_RAW_BLOCK_H

#include "engines/aacdec/aac_bit_reader.h"
#include "engines/aacdec/aac_state.h"

namespace aacdec {

// Decodes one raw data block (elements up to END, without the final byte alignment) into
// `channels` interleaved output channels of pcm; output channels that no element fills are
// silent.
int32_t decodeRawBlock(BitReader &reader, DecoderState &state, int channels, int16_t *pcm);

// Reads one raw data block without decoding it and answers the channels its elements carry in
// `channels` (single channel and low-frequency elements 1, channel pairs 2).
int32_t countRawBlockChannels(BitReader &reader, DecoderState &state, int &channels);

} // namespace aacdec

#endif
