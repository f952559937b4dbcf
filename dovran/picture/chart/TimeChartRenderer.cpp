/*
 * Lays a recording out on a time axis that may be longer than the recording and has it drawn as a
 * line chart. series() makes more x positions than samples when the axis is longer, so the curve
 * ends before the right edge. The line chart scales its axis by the number of those positions,
 * which keeps the curve in proportion.
 */
#include "dovran/picture/chart/TimeChartRenderer.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "dovran/picture/chart/LineChartRenderer.h"

#include <cmath>

namespace Orlune {
namespace {

// More positions than this would take hundreds of megabytes for one curve.
constexpr double kMaxPositions = 1 << 24;

} // namespace

// Nine intervals over 45 ms put the labels 5 ms apart.
void TimeChartRenderer::resetAxis(ChartStyle &style)
{
    style.xAxis.title = "ms";
    style.xAxis.labelIntervals = 9;
    style.xAxis.minimum = 0;
    style.xAxis.maximum = 45;
}

ChartSeries TimeChartRenderer::series(const TimeChartData &data, const ChartStyle &style)
{
    ChartSeries series;
    const double a = style.xAxis.minimum;
    const double b = style.xAxis.maximum;
    const double lo = data.extent.minimum;
    const double hi = data.extent.maximum;
    const std::size_t n = data.samples.size();
    // 1000 samples over 0..43 on an axis of 0..45 give trunc(1046.5) = 1046 positions.
    const double positions = n > 0 && hi > lo ? std::trunc((b - a) / (hi - lo) * double(n)) : 0.0;
    // Tested as a double before the cast: a negative, infinite or NaN count fails here and gives
    // no series.
    if (positions >= 1 && positions <= kMaxPositions) {
        const auto count = static_cast<std::size_t>(positions);
        std::vector<double> xs(count);
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = a + (b - a) * double(i) / double(count);
        std::vector<double> ys;
        ys.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            const double position = lo + (hi - lo) * double(j) / double(n);
            if (lo <= position && position <= hi)
                ys.push_back(double(data.samples[j]));
        }
        series.x.push_back(std::move(xs));
        series.y.push_back(std::move(ys));
    }
    ChartRenderer::filterXData(series.x, style);
    ChartRenderer::filterYData(series.y, series.x, style);
    return series;
}

QImage TimeChartRenderer::render(const TimeChartData &data, const ChartStyle &style)
{
    return ChartRenderer::render(series(data, style), style, LineChartRenderer::drawChart);
}

} // namespace Orlune
