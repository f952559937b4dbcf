#pragma once

#include "dovran/picture/chart/TimeChartRenderer.h"
#include "dovran/picturewidgets/LineChartWidget.h"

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

    // Keeps a copy and makes the series of TimeChartRenderer::series: the samples fill their
    // share of the x range. No series when there is no sample or the extent is empty.
    void setPcmData(const std::vector<short> &samples);
    const std::vector<short> &pcmData() const { return m_data.samples; }

    // X-axis title "ms", 9 label intervals, range 0 to 45.
    void resetAxis();

private:
    std::unique_ptr<Ui::TimeChartWidget> m_timeUi;
    TimeChartData m_data;
};

} // namespace Orlune
