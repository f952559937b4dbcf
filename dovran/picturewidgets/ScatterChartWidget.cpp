/*
 * Marks data points over a phase axis by handing labels, drawing and symbol to
 * ScatterChartRenderer.
 */
#include "dovran/picturewidgets/ScatterChartWidget.h"

#include "dovran/picture/chart/ScatterChartRenderer.h"

#include "ui_ScatterChartWidget.h"

namespace Orlune {

ScatterChartWidget::ScatterChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_scatterUi(std::make_unique<Ui::ScatterChartWidget>())
{
    m_scatterUi->setupUi(this);
}

ScatterChartWidget::~ScatterChartWidget() = default;

QString ScatterChartWidget::pointSymbolPath() { return ScatterChartRenderer::pointSymbolPath(); }

std::vector<std::string> ScatterChartWidget::axisLabels(double minimum, double maximum, int &intervals, int)
{
    // The decimals are ignored, as the labels are whole degrees: 0 to 360 in 4 intervals gives 0,
    // 90, 180, 270 and 360.
    return ScatterChartRenderer::phaseAxis(m_chart.get(), m_style, minimum, maximum, intervals);
}

void ScatterChartWidget::drawChart() { ScatterChartRenderer::drawChart(m_chart.get(), m_series, m_style); }

} // namespace Orlune
