#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/chart/ChartSeries.h"

#include <QImage>

#include <memory>
#include <string>
#include <vector>

class XYChart;
struct DoubleArray;

namespace Orlune {

// What every chart kind shares: the kit chart of a style with its plot area and axes, the
// filtering of the series to the visible x range, the value labels and the kit's image. Nothing
// here touches a widget or shared state: any thread.
class ChartRenderer
{
public:
    // A fresh chart of the style's size: background and edge colours, the plot area at
    // (plotLeft + 5, plotTop + 5) sized (width - plotRightSpace, height - plotBottomSpace) with
    // dotted grids, the x axis with its title beside its end and the y axis scaled automatically.
    static std::unique_ptr<XYChart> styledChart(const ChartStyle &style);

    // Keeps, in every x series, the values within the x-axis style's range; NaN goes.
    static void filterXData(std::vector<std::vector<double>> &xSeries, const ChartStyle &style);
    // Keeps, in every y series, the values whose x value (same index, as the x series stand now)
    // lies within that range. A caller that filters both runs this first.
    static void filterYData(std::vector<std::vector<double>> &ySeries, const std::vector<std::vector<double>> &xSeries,
                            const ChartStyle &style);

    // The value labels of the area and line charts: n + 1 labels from a to b (n set to 1 when
    // n / 10^d exceeds b - a), each the value with one decimal, cut to d decimals.
    static std::vector<std::string> valueLabels(double minimum, double maximum, int &intervals, int decimals);

    // Round values from minimum to maximum for about that many intervals: multiples of a step of
    // 1, 2, 2.5 or 5 times a power of ten, with the decimals the step needs.
    struct RoundTicks
    {
        std::vector<double> values;
        int decimals = 0;
    };
    static RoundTicks roundTicks(double minimum, double maximum, int intervals);

    // A fixed x scale with the labels spread evenly; scaleXToFirstSeries uses 0 .. (points of
    // x series 0) - 1.
    static void setXScale(XYChart &chart, double low, double high, const std::vector<std::string> &labels);
    static void scaleXToFirstSeries(XYChart &chart, const std::vector<std::vector<double>> &xSeries,
                                    const std::vector<std::string> &labels);
    static DoubleArray kitArray(const std::vector<double> &values);

    // Draws one chart kind's series into a styled chart; may write back into the style (label
    // intervals, the line chart's range).
    using DrawChart = void (*)(XYChart *chart, const ChartSeries &series, ChartStyle &style);

    // A styled chart of the style with the series drawn by draw, as image() gives it.
    static QImage render(const ChartSeries &series, ChartStyle style, DrawChart draw);

    // The kit's image of the chart, premultiplied as a pixmap holds it (the form every user has
    // always scaled and drawn): a PNG of it read back has the same pixels and costs two codecs.
    // Null without chart.
    static QImage image(const XYChart *chart);
};

} // namespace Orlune
