#pragma once

#include "dovran/picturewidgets/BaseChartWidget.h"

namespace Ui {
class AreaChartWidget;
}

namespace Orlune {

// A chart that fills the area under x and y series 0; its x axis is labelled in thousands of the
// x-axis range (a spectrum in Hz reads in kHz), as AreaChartRenderer draws it.
class AreaChartWidget : public BaseChartWidget
{
    Q_OBJECT
public:
    explicit AreaChartWidget(QWidget *parent = nullptr);
    ~AreaChartWidget() override;

    std::vector<std::string> axisLabels(double minimum, double maximum, int &intervals, int decimals) override;
    void drawChart() override;

private:
    std::unique_ptr<Ui::AreaChartWidget> m_areaUi;
};

} // namespace Orlune
