/*
 * Draws paired x and y series as point symbols with no joining line, over an x axis in degrees.
 * The drawChart method adds the data layers first and then calls axisLabels, which does more than
 * make texts: it also adds the baseline layer and sets the x scale. Both do nothing to the chart
 * while m_chart is null.
 */
#include "dovran/picture/ScatterChartWidget.h"

#include "dovran/picture/PictureResources.h"
#include "platform/chartkit/XYChart.h"

#include "ui_ScatterChartWidget.h"

#include <QFile>

#include <cmath>

namespace Orlune {
namespace {

// The invisible baseline keeps zero inside the automatic amplitude scale.
constexpr int kBaselinePoints = 3600;

} // namespace

ScatterChartWidget::ScatterChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_scatterUi(std::make_unique<Ui::ScatterChartWidget>())
{
    m_scatterUi->setupUi(this);
}

ScatterChartWidget::~ScatterChartWidget() = default;

QString ScatterChartWidget::pointSymbolPath()
{
    ensurePictureResources();
    return QStringLiteral(":/Editor/Images/AudioImage/scatterPoint.png");
}

std::vector<std::string> ScatterChartWidget::axisLabels(double minimum, double maximum, int &intervals, int)
{
    // Adjustments go to this copy, so the caller's interval count stays as it was.
    int n = intervals;
    if (!m_chart || n <= 0)
        return {};
    const std::vector<double> baseline(kBaselinePoints, 0.0);
    LineLayer *layer = m_chart->addLineLayer();
    layer->addDataSet(kitArray(baseline), static_cast<int>(m_style.seriesColor))->setDataSymbol("");
    layer->setLineWidth(0);
    // The tick density is in pixels per label: 600 pixels over 6 intervals give 100. The check
    // above keeps n from being 0 here.
    const int spacing = (m_style.width - m_style.plotRightSpace) / n;
    m_chart->xAxis()->setTickDensity(spacing, 2 * spacing);

    const double range = maximum - minimum;
    if (n > range)
        n = 1;
    // An interval count that does not divide the range is raised by one: 360 over 7 leaves 3, so n
    // becomes 8 and the step 45.
    if (static_cast<long long>(std::trunc(range)) % n != 0)
        n += 1;
    const long long step = static_cast<long long>(std::trunc(range / n));
    const long long first = static_cast<long long>(std::trunc(minimum));
    std::vector<std::string> labels;
    for (int i = 0; i <= n; ++i)
        labels.push_back(std::to_string(static_cast<unsigned>(first + i * step)) + "\u00B0");
    // The scale runs from 0 to 360 whatever minimum and maximum are; those set the label texts.
    setXScale(0, 360, labels);
    return labels;
}

void ScatterChartWidget::drawChart()
{
    const QString symbol = pointSymbolPath();
    // A missing symbol image leaves the axis unlabelled too, since axisLabels is not reached.
    if (!m_chart || !QFile::exists(symbol))
        return;
    const QByteArray symbolName = symbol.toUtf8();
    const int color = static_cast<int>(m_style.seriesColor);
    // A series without a partner at the same index is skipped.
    for (std::size_t j = 0; j < m_xSeries.size() && j < m_ySeries.size(); ++j) {
        LineLayer *layer = m_chart->addLineLayer();
        DataSet *set = layer->addDataSet(kitArray(m_ySeries[j]), color);
        layer->setLineWidth(0);
        layer->setXData(kitArray(m_xSeries[j]));
        set->setDataSymbol(symbolName.constData());
    }
    int intervals = m_style.xAxis.labelIntervals;
    axisLabels(m_style.xAxis.minimum, m_style.xAxis.maximum, intervals, 0);
}

} // namespace Orlune
