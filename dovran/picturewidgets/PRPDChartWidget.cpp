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

void PRPDChartWidget::resizeEvent(QResizeEvent *event)
{
    setFixedWidth(2 * event->size().height());
    refreshChart();
}

} // namespace Orlune
