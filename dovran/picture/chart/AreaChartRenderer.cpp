#include "dovran/picture/chart/AreaChartRenderer.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/chart/ChartRenderer.h"
#include "platform/chartkit/XYChart.h"

namespace Orlune {

void AreaChartRenderer::drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style)
{
    if (!chart || series.x.empty() || series.y.empty())
        return;
    // A band rarely starts and ends on round frequencies: the labels stand at round kHz values
    // (10, 20, 30 rather than 26.7, 33.3), each where that frequency lies on the plotted points.
    const std::vector<double> &xs = series.x[0];
    ChartRenderer::scaleXToFirstSeries(*chart, series.x, {});
    const ChartRenderer::RoundTicks ticks = ChartRenderer::roundTicks(
        style.xAxis.minimum / 1000, style.xAxis.maximum / 1000, style.xAxis.labelIntervals);
    if (xs.size() >= 2 && xs.back() > xs.front()) {
        for (const double kHz : ticks.values) {
            const double position = (kHz * 1000 - xs.front()) / (xs.back() - xs.front()) * double(xs.size() - 1);
            if (position >= -0.5 && position <= double(xs.size()) - 0.5)
                chart->xAxis()->addLabel(position, AudioPubicFunc::numberText(kHz, ticks.decimals).toUtf8().constData());
        }
    }
    const int color = static_cast<int>(style.seriesColor);
    AreaLayer *layer = chart->addAreaLayer();
    layer->addDataSet(ChartRenderer::kitArray(series.y[0]), color, "");
    layer->setBorderColor(color);
}

} // namespace Orlune
