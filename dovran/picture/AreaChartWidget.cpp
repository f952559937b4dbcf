/*
 * Draws the first y series as a filled area whose border has the fill's colour. The x labels are
 * made from the axis limits divided by 1000, and the x axis is scaled with them before the layer
 * is added.
 */
#include "dovran/picture/AreaChartWidget.h"

#include "platform/chartkit/XYChart.h"

#include "ui_AreaChartWidget.h"

namespace Orlune {

AreaChartWidget::AreaChartWidget(QWidget *parent)
    : BaseChartWidget(parent), m_areaUi(std::make_unique<Ui::AreaChartWidget>())
{
    m_areaUi->setupUi(this);
}

// Defaulted here because destroying m_areaUi needs the complete type from ui_AreaChartWidget.h.
AreaChartWidget::~AreaChartWidget() = default;

std::vector<std::string> AreaChartWidget::axisLabels(double minimum, double maximum, int &intervals, int decimals)
{
    return valueLabels(minimum, maximum, intervals, decimals);
}

void AreaChartWidget::drawChart()
{
    // An axis end of 96000 is passed as 96, with one decimal.
    const std::vector<std::string> labels = axisLabels(m_style.xAxis.minimum / 1000, m_style.xAxis.maximum / 1000,
                                                       m_style.xAxis.labelIntervals, 1);
    if (!m_chart || m_xSeries.empty() || m_ySeries.empty())
        return;
    scaleXToFirstSeries(labels);
    const int color = static_cast<int>(m_style.seriesColor);
    AreaLayer *layer = m_chart->addAreaLayer();
    layer->addDataSet(kitArray(m_ySeries[0]), color, "");
    layer->setBorderColor(color);
}

} // namespace Orlune
