#ifndef KELDRA_ENGINES_DCACCAM_TABLES_H
#define KELDRA_ENGINES_DCACCAM_TABLES_H

namespace dcaccam {

// Microphone position in the array plane, metres.
struct MicPosition {
    float x;
    float y;
};

// Microphone positions in channel order.
extern const MicPosition kMics64[64];
extern const MicPosition kMics136[136];

// Spectral correction per FFT bin in dB, subtracted from the spectrum.
extern const float kCorrection64[4096];
extern const float kCorrection136[4096];

} // namespace dcaccam

#endif
