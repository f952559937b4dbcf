#pragma once

#include <vector>

namespace Orlune {

// The data series of one chart: x series i belongs to y series i. Filled by the data calls of the
// chart renderers, already filtered to the style's visible x range.
struct ChartSeries
{
    std::vector<std::vector<double>> x;
    std::vector<std::vector<double>> y;
};

// The x extent that the whole data covers (0..96000 for a spectrum in Hz, 0..360 for phases).
struct ChartExtent
{
    double minimum = 0;
    double maximum = 0;
};

} // namespace Orlune
