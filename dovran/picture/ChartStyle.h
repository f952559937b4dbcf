#pragma once

#include "dovran/picture/ChartTextStyle.h"

#include <cstdint>
#include <vector>

namespace Orlune {

// Colours, size, margins and axis looks of one chart, shared by the workspace and the report
// charts. Colours follow ChartTextStyle's convention. The plot area sits at
// (plotLeft + 5, plotTop + 5) with size (width - plotRightSpace, height - plotBottomSpace).
// The fields marked "not read" are not read by the chart widgets; other users may set them.
struct ChartStyle
{
    std::uint32_t backgroundColor = 0xFF000000;
    std::uint32_t secondColor = 0xFF000000;     // not read
    std::uint32_t edgeColor = 0xFF000000;
    std::uint32_t fourthColor = 0xFF000000;     // not read
    std::uint32_t seriesColor = 0x078DF5;
    int width = 10;
    int height = 10;
    int size = 50;                              // not read
    int plotLeft = 15;
    int plotRightSpace = 57;
    int plotTop = 15;
    int plotBottomSpace = 45;
    ChartTextStyle xAxis;                       // its range is the chart's visible x range
    ChartTextStyle yAxis;
    std::vector<int> colors;                    // not read
    std::int32_t reserved[3] = {0, 0, 0};       // not read
    std::uint32_t extraColor = 0xC9C9C9;        // not read
};

} // namespace Orlune
