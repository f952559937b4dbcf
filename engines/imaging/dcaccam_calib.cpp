/*
 * Decides whether a calibration record may be used, before its values become loop bounds, divisors
 * and array indices in the state; the first broken rule ends the check.
 */
#include "engines/imaging/dcaccam_calib.h"

namespace dcaccam {

bool calibrationValid(const uint8_t *record)
{
    const float range = DCACCAM_CALIB(record, dynamic_range_db);
    const float offset = DCACCAM_CALIB(record, spectrum_offset_db);
    const int64_t first = DCACCAM_CALIB(record, level_band_first);
    const int64_t end = DCACCAM_CALIB(record, level_band_end);
    const int64_t window = DCACCAM_CALIB(record, window_length);
    const int64_t position = DCACCAM_CALIB(record, window_position);
    const uint32_t bands = DCACCAM_CALIB(record, band_count);
    // Written so that a NaN in a real-valued word fails the check too.
    if (!(range > 0.0f) || !(offset >= 0.0f && offset <= 10.0f))
        return false;
    // The end is exclusive and the width runs from 1 to 1281 bins: first 85 with end 1366 passes,
    // 1367 fails.
    if (first < 85 || end > 4096 || end - first > 1281 || end - first <= 0)
        return false;
    if (DCACCAM_CALIB(record, single_source) > 1 || window < 2 || window > 24 ||
        DCACCAM_CALIB(record, map_postproc) > 1)
        return false;
    if (DCACCAM_CALIB(record, frame_counter) > 60000000u || position < 0 || position > window + 1)
        return false;
    if (DCACCAM_CALIB(record, late_band_count) > 15 || bands > 15)
        return false;
    // Only the counted bins are checked, none when the count is zero; initialise clamps the stored
    // ones beyond it.
    for (uint32_t b = 0; b < bands; ++b) {
        const int32_t bin = DCACCAM_CALIB_AT(record, band_bins, b);
        if (bin < 85 || bin > 4096)
            return false;
    }
    return true;
}

} // namespace dcaccam
