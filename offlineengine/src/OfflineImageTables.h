// Constant lookup tables of the thermal reader (OfflineImage_tables.cpp).
#pragma once

#include <cstdint>

namespace offlineimage {

// resolutionOf searches by index, not by row, and the first match wins.
struct ResolutionRow {
    uint32_t row;
    uint32_t index;
    uint32_t width;
    uint32_t height;
};

// rangeGroup is the link to TempRangeRow. The name needs its null within the 64 bytes, because
// tempRange calls strlen on it.
struct CameraModelRow {
    uint32_t row;
    char name[64];
    uint32_t rangeGroup;
};

// A pair of limits is found by rangeGroup and rangeIndex together.
struct TempRangeRow {
    uint32_t rangeGroup;
    uint32_t rangeIndex;
    float low;
    float high;
};

constexpr int kResolutionRows = 78;
constexpr int kCameraModelRows = 70;
constexpr int kTempRangeRows = 6;

extern const ResolutionRow kResolutionTable[kResolutionRows];
extern const CameraModelRow kCameraModelTable[kCameraModelRows];
extern const TempRangeRow kTempRangeTable[kTempRangeRows];

} // namespace offlineimage
