#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QImage>

#include <vector>

namespace Orlune {

// A picture's filtered recording and the x extent (milliseconds) its samples cover.
struct TimeChartData
{
    std::vector<short> samples;
    ChartExtent extent;
};

// The waveform chart of a picture, a line chart. Any thread.
class TimeChartRenderer
{
public:
    // With n samples covering the extent lo..hi and the style's x range a..b, the x series holds
    // trunc((b - a) / (hi - lo) x n) evenly spaced positions from a, and the y series every
    // sample; the samples fill the first part of the axis. Then filtered to the x range. No
    // series when there is no sample, the extent is empty or the position count is out of bounds.
    static ChartSeries series(const TimeChartData &data, const ChartStyle &style);

    // The style of the waveform axis: x-axis title "ms", 9 label intervals, range 0 to 45.
    static void resetAxis(ChartStyle &style);

    // The chart of the data at the style's size.
    static QImage render(const TimeChartData &data, const ChartStyle &style);
};

} // namespace Orlune
