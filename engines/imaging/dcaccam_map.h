#ifndef KELDRA_ENGINES_DCACCAM_MAP_H
#define KELDRA_ENGINES_DCACCAM_MAP_H

#include "engines/imaging/dcaccam_state.h"

namespace dcaccam {

// The map of one block with the camera's settings, scaled to the calibration's dynamic range;
// the outputs are kept in the state's cache. Arguments already checked.
void preProcess(DcaccamState &state, const TLV_DCACCAM_PROC_INPUT &in, TLV_DCACCAM_PROC_OUTPUT &out);

// The map of one block for the state's display range and switches, or the cached outputs when
// the range and switches are those of the last preProcess. Arguments and limits already checked.
void process(DcaccamState &state, const TLV_DCACCAM_PROC_INPUT &in, TLV_DCACCAM_PROC_OUTPUT &out);

} // namespace dcaccam

#endif
