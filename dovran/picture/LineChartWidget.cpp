/*
 * Draws one line over a fixed x range of 0 to 45. Each draw rewrites the range in the shared style
 * and works out the labels before it looks for data, so the style is set even when nothing is
 * plotted.
 */
#include "dovran/picture/LineChartWidget.h"

#include "platform/chartkit/XYChart.h"

#include "ui_LineChartWidget.h"

namespace Orlune {
namespace {

constexpr double kRangeMinimum = 0;
constexpr double kRangeMaximum = 45;

} // namespace

LineChartWidget::LineChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_lineUi(std::make_unique<Ui::LineChartWidget>())
{
    m_lineUi->setupUi(this);
}

LineChartWidget::~LineChartWidget() = default;

std::vector<std::string> LineChartWidget::axisLabels(double minimum, double maximum, int &intervals, int decimals)
{
    return valueLabels(minimum, maximum, intervals, decimals);
}

void LineChartWidget::drawChart()
{
    m_style.xAxis.minimum = kRangeMinimum;
    m_style.xAxis.maximum = kRangeMaximum;
    // The interval count goes in by reference, so working out the labels may change it in the
    // style.
    const std::vector<std::string> labels = axisLabels(kRangeMinimum, kRangeMaximum, m_style.xAxis.labelIntervals, 0);
    // Without data there is nothing to scale the axis to: the chart keeps its empty plot area.
    if (!m_chart || m_xSeries.empty() || m_ySeries.empty())
        return;
    scaleXToFirstSeries(labels);
    // Only the first series is drawn; later ones are ignored.
    m_chart->addLineLayer()->addDataSet(kitArray(m_ySeries[0]), static_cast<int>(m_style.seriesColor));
}

} // namespace Orlune
