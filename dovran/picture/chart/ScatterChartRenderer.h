#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QString>

#include <string>
#include <vector>

class XYChart;

namespace Orlune {

// The scatter chart: every point of every series marked with the scatter point image, over a
// phase axis of 0 to 360 degrees. Any thread.
class ScatterChartRenderer
{
public:
    // One layer per series pair, then the phase axis for the x-axis style's range and intervals.
    // Draws nothing without chart.
    static void drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style);

    // The phase axis: n + 1 whole-degree labels from trunc(minimum) in steps of
    // trunc((maximum - minimum) / n), n raised by one when it does not divide the range, set on
    // a 0..360 x axis, with an invisible baseline that keeps zero inside the amplitude scale.
    // Only when the chart exists and n > 0; intervals is not written back.
    static std::vector<std::string> phaseAxis(XYChart *chart, const ChartStyle &style, double minimum, double maximum,
                                              int intervals);

    // The image drawn at every point: a 5 x 5 dot from the resources.
    static QString pointSymbolPath();
};

} // namespace Orlune
