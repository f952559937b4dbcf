/*
 * Connects the base widget's chart, series and style to the shared label and area drawing
 * functions, and keeps no chart state of its own.
 */
#include "dovran/picturewidgets/AreaChartWidget.h"

#include "dovran/picture/chart/AreaChartRenderer.h"
#include "dovran/picture/chart/ChartRenderer.h"

#include "ui_AreaChartWidget.h"

namespace Orlune {

AreaChartWidget::AreaChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_areaUi(std::make_unique<Ui::AreaChartWidget>())
{
    m_areaUi->setupUi(this);
}

AreaChartWidget::~AreaChartWidget() = default;

std::vector<std::string> AreaChartWidget::axisLabels(double minimum, double maximum, int &intervals, int decimals)
{
    return ChartRenderer::valueLabels(minimum, maximum, intervals, decimals);
}

// The style is handed over itself, not a copy, so what the drawing writes back stays in m_style.
void AreaChartWidget::drawChart() { AreaChartRenderer::drawChart(m_chart.get(), m_series, m_style); }

} // namespace Orlune
