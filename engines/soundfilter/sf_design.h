#ifndef KELDRA_ENGINES_SF_DESIGN_H
#define KELDRA_ENGINES_SF_DESIGN_H

#include "engines/soundfilter/sf_state.h"

namespace sf {

bool rateSupported(uint32_t rate);
bool frameLengthAllowed(uint32_t rate, uint32_t frameLength);

// Format checks in the order of TLV_SF_GetMemSize: channels, bits, rate, frame length.
int32_t checkFormat(const TLV_SF_PARAM &format);

// Whether a configuration value is in range; the order's range depends on the stored type.
bool passValid(int32_t pass);
bool typeValid(int32_t type);
bool orderValid(int32_t order, uint32_t type);
bool cutoffValid(int32_t cutoff, uint32_t rate);

// Direct-form design of a Butterworth or Bessel filter (type 1 or 5) by the bilinear transform
// with the cut-off pre-warped: K = tan(pi cutoff / rate).
void designDirect(uint32_t rate, uint32_t pass, uint32_t type, uint32_t order, uint32_t cutoff, SfDirect &out,
                  double prototype[kMaxOrder]);

// Fixed-Q design: order/2 sections with the same cut-off. Returns the number of sections, 0 for an
// odd order.
int designSections(uint32_t rate, uint32_t pass, uint32_t order, uint32_t cutoff, SfSection out[kMaxSections]);

// Checks the stored rate, pass, type, order and cut-off and designs the filter into the state.
// Returns TLV_ERR_RATE or TLV_ERR_CONFIG and leaves the coefficients as they were when the
// combination is not valid.
int32_t redesign(SfState &state);

} // namespace sf

#endif
