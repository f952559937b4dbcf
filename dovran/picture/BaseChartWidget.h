#pragma once

#include "dovran/picture/ChartStyle.h"

#include <QPixmap>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class XYChart;
struct DoubleArray;

namespace Ui {
class BaseChart;
}

namespace Orlune {

class DiagramChartView;

// Base of the chart widgets: one chart of the chart kit and its viewer, x and y data series
// (series i of one belongs to series i of the other), the x extent the data covers, and the
// style. Data calls of the concrete charts only fill the series; refreshChart (on resize or by
// the owner) and chartPixmap draw. GUI thread only.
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

    // Sizes the chart to the widget (less 4 pixels), hides the y-axis texts, draws and shows it.
    void refreshChart();
    // Draws the chart at the style's size and renders it with the kit into a pixmap. The kit's
    // image is taken as it is: a PNG of it read back has the same pixels and cost two codecs.
    QPixmap chartPixmap();

    ChartStyle &chartStyle() { return m_style; }
    const ChartStyle &chartStyle() const { return m_style; }
    void setChartStyle(const ChartStyle &style) { m_style = style; }

    // The x extent that the whole data covers (0..96000 for a spectrum in Hz, 0..360 for phases).
    void setDataExtent(double minimum, double maximum);
    double dataMinimum() const { return m_dataMinimum; }
    double dataMaximum() const { return m_dataMaximum; }

    const std::vector<std::vector<double>> &xSeries() const { return m_xSeries; }
    const std::vector<std::vector<double>> &ySeries() const { return m_ySeries; }
    XYChart *chart() const { return m_chart.get(); }
    DiagramChartView *chartView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

    // The value labels of the area and line charts: n + 1 labels from a to b (n set to 1 when
    // n / 10^d exceeds b - a), each the value with one decimal, cut to d decimals.
    static std::vector<std::string> valueLabels(double minimum, double maximum, int &intervals, int decimals);

    // A fixed x scale with the labels spread evenly; scaleXToFirstSeries uses 0 .. (points of
    // x series 0) - 1.
    void setXScale(double low, double high, const std::vector<std::string> &labels);
    void scaleXToFirstSeries(const std::vector<std::string> &labels);
    static DoubleArray kitArray(const std::vector<double> &values);

    std::unique_ptr<Ui::BaseChart> ui;
    std::unique_ptr<XYChart> m_chart;
    std::vector<std::vector<double>> m_xSeries;
    std::vector<std::vector<double>> m_ySeries;
    double m_dataMinimum = 0;
    double m_dataMaximum = 0;
    ChartStyle m_style;
};

} // namespace Orlune
