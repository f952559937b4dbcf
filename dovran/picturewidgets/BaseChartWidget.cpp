/*
 * Holds the style, series and kit chart that the chart widgets share and rebuilds the chart
 * whenever it is shown. refreshChart() fits the style to the widget, makes a new chart, lets the
 * subclass draw into it and hands it to the view. The empty virtual methods are the places where
 * subclasses add their drawing and labels.
 */
#include "dovran/picturewidgets/BaseChartWidget.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "dovran/picturewidgets/DiagramChartView.h"
#include "platform/chartkit/XYChart.h"

#include "ui_BaseChartWidget.h"

namespace Orlune {

BaseChartWidget::BaseChartWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::BaseChart>())
{
    ui->setupUi(this);
}

BaseChartWidget::~BaseChartWidget() = default;

DiagramChartView *BaseChartWidget::chartView() const { return ui->chartView; }

void BaseChartWidget::setDataExtent(double minimum, double maximum)
{
    m_extent.minimum = minimum;
    m_extent.maximum = maximum;
}

void BaseChartWidget::initChart() {}

void BaseChartWidget::filterXData() { ChartRenderer::filterXData(m_series.x, m_style); }

void BaseChartWidget::filterYData() { ChartRenderer::filterYData(m_series.y, m_series.x, m_style); }

std::vector<std::string> BaseChartWidget::axisLabels(double, double, int &, int) { return {}; }

void BaseChartWidget::drawChart() {}

void BaseChartWidget::applyStyle() { m_chart = ChartRenderer::styledChart(m_style); }

void BaseChartWidget::refreshChart()
{
    m_style.width = width() - 4;
    m_style.height = height() - 4;
    // Decided at every refresh, so a y-axis text colour set elsewhere is overwritten.
    m_style.yAxis.textColor = m_valueScaleShown ? m_style.xAxis.textColor : 0xFF000000;
    // Must precede drawChart(), which draws into the chart made here.
    applyStyle();
    drawChart();
    ui->chartView->setChart(m_chart.get());
}

void BaseChartWidget::showValueScale(const std::string &title)
{
    // Room for labels of up to six characters and the title turned along the axis.
    constexpr int kScaleRoom = 60;
    // Room is taken once, so later calls change only the title. With plotLeft 10 the plot starts
    // 60 further right at 70 and is 60 narrower, which leaves its right edge in place.
    if (!m_valueScaleShown) {
        m_style.plotLeft += kScaleRoom;
        m_style.plotRightSpace += kScaleRoom;
    }
    m_valueScaleShown = true;
    m_style.yAxis.title = title;
}

QPixmap BaseChartWidget::chartPixmap()
{
    // Uses the size already in the style, that of the last refresh, and leaves the view alone.
    applyStyle();
    drawChart();
    return m_chart ? QPixmap::fromImage(ChartRenderer::image(m_chart.get())) : QPixmap();
}

void BaseChartWidget::resizeEvent(QResizeEvent *event)
{
    // Without series there is nothing to redraw.
    if (!m_series.x.empty())
        refreshChart();
    QWidget::resizeEvent(event);
}

} // namespace Orlune
