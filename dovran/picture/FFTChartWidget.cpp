/*
 * Turns a spectrum into a single pair of x and y series in the chart's own lists, then runs the y
 * and x filters over them. The data extent is read during the call, so it has to be set
 * beforehand.
 */
#include "dovran/picture/FFTChartWidget.h"

#include "ui_FFTChartWidget.h"

namespace Orlune {
namespace {

// The lowest bins carry the recording's offset and hum, not the sound.
constexpr std::size_t kHiddenBins = 4;

} // namespace

FFTChartWidget::FFTChartWidget(QWidget *parent)
    : AreaChartWidget(parent), m_fftUi(std::make_unique<Ui::FFTChartWidget>())
{
    m_fftUi->setupUi(this);
}

FFTChartWidget::~FFTChartWidget() = default;

void FFTChartWidget::setFFTData(const std::vector<float> &spectrum)
{
    m_spectrum = spectrum;
    m_xSeries.clear();
    m_ySeries.clear();
    const std::size_t n = spectrum.size();
    if (n >= 1) {
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Dividing by n leaves the last bin one step short of the maximum: extent 0 to 100
            // with n = 4 gives 0, 25, 50, 75.
            xs[i] = m_dataMinimum + (m_dataMaximum - m_dataMinimum) * double(i) / double(n);
            ys[i] = i < kHiddenBins ? 0.0 : double(spectrum[i]);
        }
        m_xSeries.push_back(std::move(xs));
        m_ySeries.push_back(std::move(ys));
    }
    filterYData();
    filterXData();
}

} // namespace Orlune
