#pragma once

#include <cstdint>
#include <string>

namespace Orlune {

// The look of one chart axis. Colours are 0xAARRGGBB handed to the chart kit unchanged: the kit
// reads the top byte as transparency, so 0xFF000000 draws nothing.
struct ChartTextStyle
{
    std::uint32_t axisColor = 0x52565D;
    std::uint32_t gridColor = 0x555555;
    std::uint32_t textColor = 0xC9C9C9;   // labels and title
    std::string title;
    std::string fontFamily = "Microsoft YaHei";
    int fontSize = 10;
    int titleGap = 10;
    int labelIntervals = 4;               // labels = intervals + 1
    double minimum = 0;                   // visible range of the axis
    double maximum = 0;
    std::int64_t reserved = 0;            // not read by the charts; kept for other users
};

} // namespace Orlune
