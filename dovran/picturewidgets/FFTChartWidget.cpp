/*
 * Turns a spectrum into chart series through FFTChartRenderer; nothing is drawn here.
 */
#include "dovran/picturewidgets/FFTChartWidget.h"

#include "ui_FFTChartWidget.h"

namespace Orlune {

FFTChartWidget::FFTChartWidget(QWidget *parent)
    : AreaChartWidget(parent), m_fftUi(std::make_unique<Ui::FFTChartWidget>())
{
    m_fftUi->setupUi(this);
}

FFTChartWidget::~FFTChartWidget() = default;

void FFTChartWidget::setFFTData(const std::vector<float> &spectrum)
{
    m_data.spectrum = spectrum;
    // Copies the extent as it stands now, so setDataExtent has to come first.
    m_data.extent = m_extent;
    m_series = FFTChartRenderer::series(m_data, m_style);
}

} // namespace Orlune
