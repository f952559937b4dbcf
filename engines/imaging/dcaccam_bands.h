#ifndef KELDRA_ENGINES_DCACCAM_BANDS_H
#define KELDRA_ENGINES_DCACCAM_BANDS_H

#include "engines/imaging/dcaccam_state.h"

namespace dcaccam {

struct Peak {
    float value;
    int pixel;
};

// Maximum of a map, scanning from pixel 0 and moving only to a strictly greater value, so that
// of equal maxima the first in row-major order wins.
Peak findPeak(const float *map);

// The map of the state's first band-count bands before byte scaling, divided by N^2, in the
// state's result: the record's window sums plus this block's beam power unless the record holds
// it back, averaged over the window, then the single-source rendering around the summed map's
// peak (or that summed map itself when `summedInstead`), or the bands deconvolved and scaled to
// that peak. Needs analyseBlock first. Answers the result's maximum.
Peak computeResult(DcaccamState &state, const uint8_t *calib, bool singleSource, bool summedInstead);

} // namespace dcaccam

#endif
