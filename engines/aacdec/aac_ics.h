#ifndef KELDRA_ENGINES_AAC_ICS_H
#define KELDRA_ENGINES_AAC_ICS_H

#include "engines/aacdec/aac_bit_reader.h"
#include "engines/aacdec/aac_state.h"
#include "engines/aacdec/aac_tables.h"

namespace aacdec {

// ics_info: window sequence and shape, max_sfb (checked against the band count of the rate
// before anything per band is stored), grouping, and prediction bits (read, not applied).
int32_t readIcsInfo(BitReader &reader, const RateTables &rate, IcsInfo &ics);

// The side information of one channel after global_gain and ics_info: section data, scale
// factors, pulse, TNS and gain control data (the latter read and ignored).
int32_t readIcsSideInfo(BitReader &reader, const RateTables &rate, ChannelData &channel);

inline bool isShort(const IcsInfo &ics) { return ics.windowSequence == kEightShort; }

inline const uint16_t *bandOffsets(const RateTables &rate, const IcsInfo &ics)
{
    return isShort(ics) ? rate.shortOffsets : rate.longOffsets;
}

inline int bandCount(const RateTables &rate, const IcsInfo &ics)
{
    return isShort(ics) ? rate.shortBands : rate.longBands;
}

// The table entry (a leaf) of the code word at the top of `bits`, with one of the tables of
// kHuffmanLookup: bits 16..23 its length, bits 0..15 its symbol.
inline uint32_t lookUpHuffman(uint32_t bits, const uint32_t *table)
{
    uint32_t entry = table[bits >> (32 - kHuffmanPrimaryBits)];
    if (entry & 0x80000000u) {
        const int width = static_cast<int>((entry >> 16) & 0xff);
        entry = table[(entry & 0xffff) + ((bits << kHuffmanPrimaryBits) >> (32 - width))];
    }
    return entry;
}

// Decodes a Huffman code word with one of the tables of kHuffmanLookup.
inline uint32_t readHuffman(BitReader &reader, const uint32_t *table)
{
    const uint32_t entry = lookUpHuffman(reader.peek32(), table);
    reader.skip((entry >> 16) & 0xff);
    return entry & 0xffff;
}

} // namespace aacdec

#endif
