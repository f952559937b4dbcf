#ifndef KELDRA_ENGINES_AAC_HEADERS_H
#define KELDRA_ENGINES_AAC_HEADERS_H

#include "engines/aacdec/aac_bit_reader.h"
#include "engines/aacdec/aac_state.h"

namespace aacdec {

struct AdtsHeader {
    uint8_t profile;
    uint8_t rateIndex;
    uint8_t channelConfiguration;
    uint8_t rawBlocks; // raw data blocks in the frame
    uint16_t frameLength;
};

// Position of the first ADTS sync word (0xFF, then a byte above 0xEF), or -1.
int64_t findAdtsSync(const uint8_t *data, uint32_t bytes);

// An ADTS header at the reader's position; validity checked (TLV_AACDEC_ERR_ADTS_HEADER), the
// bits running out answered with TLV_AACDEC_ERR_UNDERFLOW.
int32_t readAdtsHeader(BitReader &reader, AdtsHeader &header);

// Channel count of an ADTS channel configuration (0 for configuration 0).
int adtsChannels(int configuration);

// The ADIF header with its program configuration elements; sets the state's rate, channel count
// and profile.
int32_t readAdifHeader(BitReader &reader, DecoderState &state);

// One program configuration element into `program`.
void readProgramConfig(BitReader &reader, ProgramConfig &program);

// Channels a program configuration describes.
int programChannels(const ProgramConfig &program);

} // namespace aacdec

#endif
