#include "dovran/picturewidgets/PRPDChartWidget.h"

#include "ui_PRPDChartWidget.h"

#include <QResizeEvent>

namespace Orlune {

PRPDChartWidget::PRPDChartWidget(QWidget *parent)
    : ScatterChartWidget(parent), m_prpdUi(std::make_unique<Ui::PRPDChartWidget>())
{
    m_prpdUi->setupUi(this);
    m_style.xAxis.labelIntervals = 4;
}

PRPDChartWidget::~PRPDChartWidget() = default;

void PRPDChartWidget::setPRPDInfo(const PRPDInfo &info)
{
    m_data.info = info;
    m_data.extent = m_extent;
    m_series = PRPDChartRenderer::series(m_data, m_style);
}

// The chart takes the whole width its tab gives it (a width fixed at twice the height left half of a
// wide tab empty); it is drawn also without data, for its axes.
void PRPDChartWidget::resizeEvent(QResizeEvent *event)
{
    refreshChart();
    QWidget::resizeEvent(event);
}

} // namespace Orlune
