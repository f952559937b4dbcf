#pragma once

#include "dovran/picturewidgets/BaseChartWidget.h"

namespace Ui {
class ScatterChartWidget;
}

namespace Orlune {

// A chart that marks every point of every series with the scatter point image, over a phase
// axis of 0 to 360 degrees, as ScatterChartRenderer draws it.
class ScatterChartWidget : public BaseChartWidget
{
    Q_OBJECT
public:
    explicit ScatterChartWidget(QWidget *parent = nullptr);
    ~ScatterChartWidget() override;

    // The phase axis: n + 1 whole-degree labels from trunc(minimum) in steps of
    // trunc((maximum - minimum) / n), n raised by one when it does not divide the range, set on
    // a 0..360 x axis. Only when the chart exists and n > 0; intervals is not written back.
    std::vector<std::string> axisLabels(double minimum, double maximum, int &intervals, int decimals) override;
    void drawChart() override;

    // The image drawn at every point (ScatterChartRenderer::pointSymbolPath).
    static QString pointSymbolPath();

private:
    std::unique_ptr<Ui::ScatterChartWidget> m_scatterUi;
};

} // namespace Orlune
