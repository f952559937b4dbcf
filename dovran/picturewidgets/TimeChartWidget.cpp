/*
 * Turns recorded samples into the series that LineChartWidget draws, by way of TimeChartRenderer.
 */
#include "dovran/picturewidgets/TimeChartWidget.h"

#include "ui_TimeChartWidget.h"

namespace Orlune {

TimeChartWidget::TimeChartWidget(QWidget *parent)
    : LineChartWidget(parent), m_timeUi(std::make_unique<Ui::TimeChartWidget>())
{
    m_timeUi->setupUi(this);
}

TimeChartWidget::~TimeChartWidget() = default;

void TimeChartWidget::resetAxis() { TimeChartRenderer::resetAxis(m_style); }

void TimeChartWidget::setPcmData(const std::vector<short> &samples)
{
    m_data.samples = samples;
    // Taken as it stands now, so setDataExtent has to come before the samples.
    m_data.extent = m_extent;
    m_series = TimeChartRenderer::series(m_data, m_style);
}

} // namespace Orlune
