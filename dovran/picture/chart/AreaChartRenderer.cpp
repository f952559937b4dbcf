#include "dovran/picture/chart/AreaChartRenderer.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "platform/chartkit/XYChart.h"

namespace Orlune {

void AreaChartRenderer::drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style)
{
    const std::vector<std::string> labels = ChartRenderer::valueLabels(
        style.xAxis.minimum / 1000, style.xAxis.maximum / 1000, style.xAxis.labelIntervals, 1);
    if (!chart || series.x.empty() || series.y.empty())
        return;
    ChartRenderer::scaleXToFirstSeries(*chart, series.x, labels);
    const int color = static_cast<int>(style.seriesColor);
    AreaLayer *layer = chart->addAreaLayer();
    layer->addDataSet(ChartRenderer::kitArray(series.y[0]), color, "");
    layer->setBorderColor(color);
}

} // namespace Orlune
