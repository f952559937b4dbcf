#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

class XYChart;

namespace Orlune {

// The line chart: the points of y series 0 joined by a line over the x range 0..45 (a waveform
// in milliseconds). Any thread.
class LineChartRenderer
{
public:
    // Sets the style's x range to 0..45 and writes the label intervals back. Without data there
    // is nothing to scale the axis to: the chart keeps its empty plot area.
    static void drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style);
};

} // namespace Orlune
