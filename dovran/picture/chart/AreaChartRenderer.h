#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

class XYChart;

namespace Orlune {

// The area chart: the area under x and y series 0 filled in the series colour, its x axis
// labelled in thousands of the x-axis range (a spectrum in Hz reads in kHz). Any thread.
class AreaChartRenderer
{
public:
    // Writes the label intervals back into the style; without chart or series only the labels
    // are made.
    static void drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style);
};

} // namespace Orlune
