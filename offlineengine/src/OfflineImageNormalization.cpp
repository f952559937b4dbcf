/*
 * Converts rule points between a 0 to 1000 scale and the pixel coordinates of a given picture
 * size. Direction 0 goes to pixels and 1 goes back. The points are overwritten, so a second run in
 * the same direction would scale them again.
 */
#include "OfflineImageInternal.h"
#include "OfflineLibLog.h"

#include <cmath>

float off_coord_rounding(float value, int decimals, bool rounding)
{
    const double scale = std::pow(10.0, decimals);
    // The shift of 0.0001 away from zero lifts values that float arithmetic left just short of a
    // step: with no decimals, 2.99995 truncates to 3 instead of 2.
    const float moved = float(value >= 0.0f ? double(value) + 0.0001 : double(value) - 0.0001);
    const double scaled = double(moved) * scale;
    return float((rounding ? std::round(scaled) : std::trunc(scaled)) / scale);
}

int off_coord_normal_raw_point(OFFLINE_POINT *point, uint32_t width, uint32_t height, int direction)
{
    if (!point || width <= 1 || height <= 1) {
        OFFLINE_LOG_ERROR("off_coord_normal_raw_point in param ERR\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    float sx;
    float sy;
    if (direction == 0) {
        // With width 640 the factor is 0.639, so x = 500 gives 319.5, stored as 320, and 1000
        // gives 639, the last column.
        sx = float((double(width) - 1.0) / 1000.0);
        sy = float((double(height) - 1.0) / 1000.0);
    } else if (direction == 1) {
        sx = float(1000.0 / (double(width) - 1.0));
        sy = float(1000.0 / (double(height) - 1.0));
    } else {
        OFFLINE_LOG_ERROR("type is ERR \n");
        return -1;
    }
    // Stored by truncation into 16 bits, as the camera does; a value past 65535 wraps there.
    point->x = uint16_t(int64_t(off_coord_rounding(float(point->x) * sx, 0, true)));
    point->y = uint16_t(int64_t(off_coord_rounding(float(point->y) * sy, 0, true)));
    return 0;
}

int off_coord_normalization_raw_trans(OFFLINE_INTER_TEMP_RULE *rules, uint32_t width, uint32_t height, int direction)
{
    if (!rules) {
        OFFLINE_LOG_ERROR("off_coord_normalization_raw in param ERR\n");
        return OFFLINE_PIC_BUF_ERR;
    }
    OFFLINE_LOG_DEBUG("org_w = %d, org_h=%d\n", width, height);
    // Failure depends only on the size and direction shared by all points, so it comes at the
    // first one, before any is changed.
    for (int r = 0; r < OFFLINE_TEMP_RULE_SLOTS; ++r)
        for (OFFLINE_POINT &point : rules[r].points)
            if (off_coord_normal_raw_point(&point, width, height, direction) != 0) {
                OFFLINE_LOG_ERROR("uni_coord_normal_raw_point failed\n");
                return -1;
            }
    return 0;
}
