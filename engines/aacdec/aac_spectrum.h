#ifndef KELDRA_ENGINES_AAC_SPECTRUM_H
#define KELDRA_ENGINES_AAC_SPECTRUM_H

#include "engines/aacdec/aac_bit_reader.h"
#include "engines/aacdec/aac_state.h"
#include "engines/aacdec/aac_tables.h"

namespace aacdec {

// Reads the spectral data of a channel into its coefficients as quantised values (noise,
// intensity, zero and reserved bands as 0), applies the pulse data of long windows and zeroes
// everything above max_sfb. Band data that does not add up answers TLV_AACDEC_ERR_BAND_DATA.
// Unless plain, short code words are looked up with their sign bits in one step from a table
// built on the first call: the same values.
int32_t readSpectrum(BitReader &reader, const RateTables &rate, ChannelData &channel, bool plain);

// Turns the quantised values into Q5 coefficients sign(q) |q|^(4/3) 2^((sf - 100) / 4) * 32.
void dequantise(const RateTables &rate, ChannelData &channel);

// dequantise by table look-up for the magnitudes below 16: the same values, fewer branches. Its
// table (all scale factors) is built on the first call.
void dequantiseFast(const RateTables &rate, ChannelData &channel);

// One value, for the dequantisation above.
int32_t dequantiseValue(int32_t q, int scaleFactor);

} // namespace aacdec

#endif
