#ifndef KELDRA_ENGINES_DCACCAM_SPECTRUM_H
#define KELDRA_ENGINES_DCACCAM_SPECTRUM_H

#include "engines/imaging/dcaccam_state.h"

namespace dcaccam {

// The first steps of every computed block: the frame count from the record's frame counter, the
// 256 per-channel levels in dB (the array's channels, then zeros), each channel's windowed
// spectrum (bins 1..4095 scaled by 2^-12) at the band bins in the state's band values, and the
// block's power spectrum in dB in the state's spectrum.
void analyseBlock(DcaccamState &state, const uint8_t *pcm, const uint8_t *calib, float *levels);

} // namespace dcaccam

#endif
