#pragma once

#include "dovran/picturewidgets/BaseChartWidget.h"

namespace Ui {
class LineChartWidget;
}

namespace Orlune {

// A chart that joins the points of y series 0 with a line over the x range 0..45 (a waveform
// in milliseconds), as LineChartRenderer draws it.
class LineChartWidget : public BaseChartWidget
{
    Q_OBJECT
public:
    explicit LineChartWidget(QWidget *parent = nullptr);
    ~LineChartWidget() override;

    std::vector<std::string> axisLabels(double minimum, double maximum, int &intervals, int decimals) override;
    void drawChart() override;

private:
    std::unique_ptr<Ui::LineChartWidget> m_lineUi;
};

} // namespace Orlune
