#pragma once

#include "dovran/picture/LineChartWidget.h"

namespace Ui {
class TimeChartWidget;
}

namespace Orlune {

// The waveform chart of a picture's filtered recording.
class TimeChartWidget : public LineChartWidget
{
    Q_OBJECT
public:
    explicit TimeChartWidget(QWidget *parent = nullptr);
    ~TimeChartWidget() override;

    // Keeps a copy. With n samples covering the data extent lo..hi and the x range a..b, the x
    // series holds trunc((b - a) / (hi - lo) x n) evenly spaced positions from a, and the y
    // series every sample; the samples fill the first part of the axis. No series when there
    // is no sample, the extent is empty or the position count is out of bounds.
    void setPcmData(const std::vector<short> &samples);
    const std::vector<short> &pcmData() const { return m_samples; }

    // X-axis title "ms", 9 label intervals, range 0 to 45.
    void resetAxis();

private:
    std::unique_ptr<Ui::TimeChartWidget> m_timeUi;
    std::vector<short> m_samples;
};

} // namespace Orlune
