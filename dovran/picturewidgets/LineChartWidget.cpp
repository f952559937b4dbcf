/*
 * Joins data points with a line by handing the axis labels and the drawing to the shared
 * renderers.
 */
#include "dovran/picturewidgets/LineChartWidget.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "dovran/picture/chart/LineChartRenderer.h"

#include "ui_LineChartWidget.h"

namespace Orlune {

LineChartWidget::LineChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_lineUi(std::make_unique<Ui::LineChartWidget>())
{
    m_lineUi->setupUi(this);
}

LineChartWidget::~LineChartWidget() = default;

std::vector<std::string> LineChartWidget::axisLabels(double minimum, double maximum, int &intervals, int decimals)
{
    return ChartRenderer::valueLabels(minimum, maximum, intervals, decimals);
}

// Works on the chart that applyStyle last created, with the series and style as they stand at the
// call.
void LineChartWidget::drawChart() { LineChartRenderer::drawChart(m_chart.get(), m_series, m_style); }

} // namespace Orlune
