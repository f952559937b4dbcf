#pragma once

#include "dovran/picture/AreaChartWidget.h"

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

    // Keeps a copy and makes one series pair: bin i of n at x = extent minimum + extent x i / n,
    // its value as y (the first four bins always 0); then filters to the x range. An empty
    // spectrum leaves no series.
    void setFFTData(const std::vector<float> &spectrum);
    const std::vector<float> &fftData() const { return m_spectrum; }

private:
    std::unique_ptr<Ui::FFTChartWidget> m_fftUi;
    std::vector<float> m_spectrum;
};

} // namespace Orlune
