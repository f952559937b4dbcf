/*
 * Draws the first y series as one line, over labels made for a fixed range and a scale counted in
 * points.
 */
#include "dovran/picture/chart/LineChartRenderer.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "platform/chartkit/XYChart.h"

namespace Orlune {
namespace {

constexpr double kRangeMinimum = 0;
constexpr double kRangeMaximum = 45;

} // namespace

void LineChartRenderer::drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style)
{
    // Set before the early return, so the caller's style carries the range even when nothing is
    // drawn.
    style.xAxis.minimum = kRangeMinimum;
    style.xAxis.maximum = kRangeMaximum;
    const std::vector<std::string> labels =
        ChartRenderer::valueLabels(kRangeMinimum, kRangeMaximum, style.xAxis.labelIntervals, 0);
    if (!chart || series.x.empty() || series.y.empty())
        return;
    // The layer gets no x data, so the scale counts points: 1000 x values give 0..999.
    ChartRenderer::scaleXToFirstSeries(*chart, series.x, labels);
    chart->addLineLayer()->addDataSet(ChartRenderer::kitArray(series.y[0]), static_cast<int>(style.seriesColor));
}

} // namespace Orlune
