/*
 * Draws each series pair as loose symbols, then lays a degree axis under them. Every pair gets its
 * own layer with its own x data and a line of no width. The axis adds one more layer, a hidden
 * line of zeros, and sets the labels and the scale. The symbol comes from the resources, and
 * without it neither points nor axis are drawn.
 */
#include "dovran/picture/chart/ScatterChartRenderer.h"

#include "dovran/picture/PictureResources.h"
#include "dovran/picture/chart/ChartRenderer.h"
#include "platform/chartkit/XYChart.h"

#include <QFile>

#include <cmath>

namespace Orlune {
namespace {

// The invisible baseline keeps zero inside the automatic amplitude scale.
constexpr int kBaselinePoints = 3600;

} // namespace

QString ScatterChartRenderer::pointSymbolPath()
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/Images/AudioImage/scatterPoint.png");
}

std::vector<std::string> ScatterChartRenderer::phaseAxis(XYChart *chart, const ChartStyle &style, double minimum,
                                                         double maximum, int intervals)
{
    int n = intervals;
    // Also guards the division by n below.
    if (!chart || n <= 0)
        return {};
    const std::vector<double> baseline(kBaselinePoints, 0.0);
    LineLayer *layer = chart->addLineLayer();
    layer->addDataSet(ChartRenderer::kitArray(baseline), static_cast<int>(style.seriesColor))->setDataSymbol("");
    layer->setLineWidth(0);
    // The plot width in pixels shared among the intervals: (460 - 60) / 4 gives a spacing of 100,
    // passed on as 100 and 200.
    const int spacing = (style.width - style.plotRightSpace) / n;
    chart->xAxis()->setTickDensity(spacing, 2 * spacing);

    const double range = maximum - minimum;
    // More intervals than degrees would make the step 0 and repeat one label.
    if (n > range)
        n = 1;
    // 360 in 4 parts stays at 4 and reads 0, 90, 180, 270, 360; 360 in 7 parts leaves a remainder,
    // so n becomes 8 and the step 45.
    if (static_cast<long long>(std::trunc(range)) % n != 0)
        n += 1;
    const long long step = static_cast<long long>(std::trunc(range / n));
    const long long first = static_cast<long long>(std::trunc(minimum));
    std::vector<std::string> labels;
    for (int i = 0; i <= n; ++i)
        labels.push_back(std::to_string(static_cast<unsigned>(first + i * step)) + "\u00B0");
    ChartRenderer::setXScale(*chart, 0, 360, labels);
    return labels;
}

void ScatterChartRenderer::drawChart(XYChart *chart, const ChartSeries &series, ChartStyle &style)
{
    const QString symbol = pointSymbolPath();
    if (!chart || !QFile::exists(symbol))
        return;
    // Kept in a variable that outlives the loop, because constData() points into it.
    const QByteArray symbolName = symbol.toUtf8();
    const int color = static_cast<int>(style.seriesColor);
    for (std::size_t j = 0; j < series.x.size() && j < series.y.size(); ++j) {
        LineLayer *layer = chart->addLineLayer();
        DataSet *set = layer->addDataSet(ChartRenderer::kitArray(series.y[j]), color);
        layer->setLineWidth(0);
        layer->setXData(ChartRenderer::kitArray(series.x[j]));
        set->setDataSymbol(symbolName.constData());
    }
    phaseAxis(chart, style, style.xAxis.minimum, style.xAxis.maximum, style.xAxis.labelIntervals);
}

} // namespace Orlune
