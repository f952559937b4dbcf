#ifndef KELDRA_ENGINES_AAC_TABLES_H
#define KELDRA_ENGINES_AAC_TABLES_H

#include <stdint.h>

namespace aacdec {

constexpr int kRateCount = 12;
constexpr int kTnsMaxOrderLong = 12;
constexpr int kTnsMaxOrderShort = 7;

// Per sampling frequency index: the rate, the long and short scale-factor band offsets (bands + 1
// entries each, ending at 1024 and 128), TNS_MAX_BANDS for long and short windows (Low
// Complexity) and PRED_SFB_MAX.
struct RateTables {
    uint32_t rate;
    uint8_t longBands;
    const uint16_t *longOffsets;
    uint8_t shortBands;
    const uint16_t *shortOffsets;
    uint8_t tnsMaxBandsLong;
    uint8_t tnsMaxBandsShort;
    uint8_t predictionBands;
};
extern const RateTables kRateTables[kRateCount];

// A Huffman codebook as the standard gives it: code words (right-aligned) and their lengths,
// indexed by the codebook index.
struct HuffmanCodebook {
    const uint32_t *codes;
    const uint8_t *bits;
    int count;
};
extern const HuffmanCodebook kScaleFactorCodebook;
extern const HuffmanCodebook kSpectrumCodebooks[12];

// Decoding tables: [0] scale factors, [1..11] spectral codebooks. The first 2^kHuffmanPrimaryBits
// entries are indexed by the next bits of the stream. An entry with bit 31 clear is a leaf: bits
// 16..23 the code length, bits 0..15 the symbol (the scale-factor index; for quads the four
// values w, x, y, z in 4 bits each from the top; for pairs y, z in 5 bits each). An entry with bit
// 31 set points to a subtable: bits 16..23 its index width, bits 0..15 its first entry.
constexpr int kHuffmanPrimaryBits = 9;
extern const uint32_t *const kHuffmanLookup[12];

// Rising window halves in Q31 (1024 long, 128 short values).
extern const int32_t kSineLong[1024];
extern const int32_t kKbdLong[1024];
extern const int32_t kSineShort[128];
extern const int32_t kKbdShort[128];

// DCT-IV twiddles (cos, sin pairs in Q31) and the FFT twiddles exp(-2 pi i k / 512).
extern const int32_t kPreTwiddle1024[1024];
extern const int32_t kPostTwiddle1024[1024];
extern const int32_t kPreTwiddle128[128];
extern const int32_t kPostTwiddle128[128];
extern const int32_t kFftTwiddle512[1024];

// TNS reflection coefficients in Q31 for 3- and 4-bit resolution.
extern const int32_t kTnsCoefficients3[8];
extern const int32_t kTnsCoefficients4[16];

// Dequantisation: x^(4/3) * 2^(k/4) (Q28 below 4, Q25 up to 15) and x^(4/3) for 16..63 in Q23.
extern const int32_t kPow43Pow14[4][16];
extern const int32_t kPow43[48];

} // namespace aacdec

#endif
