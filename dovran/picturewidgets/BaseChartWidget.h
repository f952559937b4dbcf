#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class XYChart;

namespace Ui {
class BaseChart;
}

namespace Orlune {

class DiagramChartView;

// Base of the chart widgets: a view over one chart renderer of the picture library. It keeps one
// chart of the chart kit and its viewer, the x and y data series (series i of one belongs to
// series i of the other), the x extent the data covers, and the style. Data calls of the concrete
// charts only fill the series; refreshChart (on resize or by the owner) and chartPixmap draw.
// GUI thread only; code on other threads renders with the renderers themselves.
class BaseChartWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BaseChartWidget(QWidget *parent = nullptr);
    ~BaseChartWidget() override;

    virtual void initChart();
    // Keeps, in every x series, the values within the x-axis style's range; NaN goes.
    virtual void filterXData();
    // Keeps, in every y series, the values whose x value (same index, as the x series stand now)
    // lies within that range. A caller that filters both runs this first.
    virtual void filterYData();
    // Label texts for an axis from minimum to maximum; the base gives none.
    virtual std::vector<std::string> axisLabels(double minimum, double maximum, int &intervals, int decimals);
    virtual void drawChart();
    // Creates a fresh chart of the style's size and applies the style's plot area and axes.
    virtual void applyStyle();

    // Sizes the chart to the widget (less 4 pixels), hides the y-axis texts unless the value scale
    // is shown, draws and shows it.
    void refreshChart();
    // Shows the value axis's numbers and its title (what the values are) on screen, in the x axis's
    // text colour; the plot moves right to make room for them. Off by default.
    void showValueScale(const std::string &title);
    // Draws the chart at the style's size and renders it with the kit into a pixmap.
    QPixmap chartPixmap();

    ChartStyle &chartStyle() { return m_style; }
    const ChartStyle &chartStyle() const { return m_style; }
    void setChartStyle(const ChartStyle &style) { m_style = style; }

    // The x extent that the whole data covers (0..96000 for a spectrum in Hz, 0..360 for phases).
    void setDataExtent(double minimum, double maximum);
    double dataMinimum() const { return m_extent.minimum; }
    double dataMaximum() const { return m_extent.maximum; }

    const std::vector<std::vector<double>> &xSeries() const { return m_series.x; }
    const std::vector<std::vector<double>> &ySeries() const { return m_series.y; }
    XYChart *chart() const { return m_chart.get(); }
    DiagramChartView *chartView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

    std::unique_ptr<Ui::BaseChart> ui;
    std::unique_ptr<XYChart> m_chart;
    ChartSeries m_series;
    ChartExtent m_extent;
    ChartStyle m_style;
    bool m_valueScaleShown = false;
};

} // namespace Orlune
