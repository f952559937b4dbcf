#pragma once

#include "dovran/picture/chart/FFTChartRenderer.h"
#include "dovran/picturewidgets/AreaChartWidget.h"

namespace Ui {
class FFTChartWidget;
}

namespace Orlune {

// The spectrum chart of a picture.
class FFTChartWidget : public AreaChartWidget
{
    Q_OBJECT
public:
    explicit FFTChartWidget(QWidget *parent = nullptr);
    ~FFTChartWidget() override;

    // Keeps a copy and makes the series of FFTChartRenderer::series. An empty spectrum leaves
    // no series.
    void setFFTData(const std::vector<float> &spectrum);
    const std::vector<float> &fftData() const { return m_data.spectrum; }

private:
    std::unique_ptr<Ui::FFTChartWidget> m_fftUi;
    FFTChartData m_data;
};

} // namespace Orlune
