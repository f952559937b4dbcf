#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QImage>

#include <vector>

namespace Orlune {

// A picture's spectrum and the x extent its bins cover.
struct FFTChartData
{
    std::vector<float> spectrum;
    ChartExtent extent;
};

// The spectrum chart of a picture, an area chart. Any thread.
class FFTChartRenderer
{
public:
    // One series pair: bin i of n at x = extent minimum + extent x i / n, its value as y (the
    // first four bins always 0); then filtered to the style's x range. An empty spectrum gives no
    // series.
    static ChartSeries series(const FFTChartData &data, const ChartStyle &style);

    // The chart of the data at the style's size.
    static QImage render(const FFTChartData &data, const ChartStyle &style);
};

} // namespace Orlune
