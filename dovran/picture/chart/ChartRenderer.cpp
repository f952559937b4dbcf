/*
 * Holds the stateless steps that chart drawing shares: styling a chart, cutting series to the axis
 * range, making labels and turning the chart into an image. The render method joins them by
 * building the styled chart, letting the draw callback fill it and taking the image before the
 * chart is destroyed. Its style is a copy, so what the callback writes into it does not reach the
 * caller.
 */
#include "dovran/picture/chart/ChartRenderer.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "platform/chartkit/XYChart.h"

#include <algorithm>
#include <cmath>

namespace Orlune {
namespace {

constexpr int kTitleBesideAxisEnd = Chart::BottomRight2;
constexpr int kNoColor = static_cast<int>(0xFF000000u);
constexpr int kGridDots = 0x0202;

int kitColor(std::uint32_t color) { return static_cast<int>(color); }

void applyAxisStyle(Axis *axis, const ChartTextStyle &style)
{
    axis->setTickLength(0);
    axis->setLabelStyle(style.fontFamily.c_str(), style.fontSize, kitColor(style.textColor), 0);
    axis->setTitle(style.title.c_str(), style.fontFamily.c_str(), style.fontSize, kitColor(style.textColor));
    axis->setColors(kitColor(style.axisColor), kitColor(style.textColor), kitColor(style.textColor), kNoColor);
}

// Both ends count as inside; NaN does not.
bool inRange(double x, const ChartStyle &style) { return style.xAxis.minimum <= x && x <= style.xAxis.maximum; }

} // namespace

std::unique_ptr<XYChart> ChartRenderer::styledChart(const ChartStyle &style)
{
    auto chart = std::make_unique<XYChart>(style.width, style.height, kitColor(style.backgroundColor),
                                           kitColor(style.edgeColor));
    chart->setPlotArea(style.plotLeft + 5, style.plotTop + 5, style.width - style.plotRightSpace,
                       style.height - style.plotBottomSpace, kNoColor, kNoColor, kNoColor,
                       chart->dashLineColor(kitColor(style.xAxis.gridColor), kGridDots),
                       chart->dashLineColor(kitColor(style.yAxis.gridColor), kGridDots));
    Axis *x = chart->xAxis();
    applyAxisStyle(x, style.xAxis);
    x->setTitlePos(kTitleBesideAxisEnd, style.xAxis.titleGap);
    Axis *y = chart->yAxis();
    applyAxisStyle(y, style.yAxis);
    y->setAutoScale(0, 0, 0);
    return chart;
}

// A series may end up empty but keeps its place, so the indexes of the other series still match
// their y series.
void ChartRenderer::filterXData(std::vector<std::vector<double>> &xSeries, const ChartStyle &style)
{
    for (std::vector<double> &series : xSeries)
        series.erase(std::remove_if(series.begin(), series.end(), [&](double x) { return !inRange(x, style); }),
                     series.end());
}

// Pairs values by index, so xSeries must be as it was before filterXData cut it. With a range of 0
// to 45, x of 5, 50, 10 and y of 1, 2, 3 leave y as 1, 3. A y series without an x series becomes
// empty, and surplus y values are dropped.
void ChartRenderer::filterYData(std::vector<std::vector<double>> &ySeries,
                                const std::vector<std::vector<double>> &xSeries, const ChartStyle &style)
{
    for (std::size_t i = 0; i < ySeries.size(); ++i) {
        const std::vector<double> empty;
        const std::vector<double> &xs = i < xSeries.size() ? xSeries[i] : empty;
        std::vector<double> kept;
        const std::vector<double> &ys = ySeries[i];
        for (std::size_t k = 0; k < ys.size() && k < xs.size(); ++k)
            if (inRange(xs[k], style))
                kept.push_back(ys[k]);
        ySeries[i] = std::move(kept);
    }
}

std::vector<std::string> ChartRenderer::valueLabels(double minimum, double maximum, int &intervals, int decimals)
{
    std::vector<std::string> labels;
    if (intervals == 0)
        return labels;
    // Falls back to one interval when the labels would lie closer than their decimals can tell
    // apart: 9 intervals over a range of 5 with 0 decimals become 1, but with 1 decimal they stay
    // 9. The caller sees the change through the reference.
    if (intervals / std::pow(10.0, decimals) > maximum - minimum)
        intervals = 1;
    const double step = (maximum - minimum) / intervals;
    double value = minimum;
    for (int i = 0; i <= intervals; ++i, value += step) {
        // The text is made with one decimal and then cut, not rounded again: "12.7" with 0
        // decimals becomes "12". Either a point or a comma may separate the decimals.
        QString text = AudioPubicFunc::numberText(value, 1);
        const auto separator = std::find_if(text.cbegin(), text.cend(),
                                            [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); });
        if (separator != text.cend()) {
            const int at = int(separator - text.cbegin());
            text = decimals == 0 ? text.left(at) : text.left(at + 1 + decimals);
        }
        labels.push_back(text.toStdString());
    }
    return labels;
}

// Picks the smallest step of 1, 2, 2.5, 5 or 10 times a power of ten that is not below the even
// division, then lists its multiples inside the range. For 2 to 48 with 5 intervals the even
// division is 9.2, so the step is 10 and the ticks are 10, 20, 30 and 40.
ChartRenderer::RoundTicks ChartRenderer::roundTicks(double minimum, double maximum, int intervals)
{
    RoundTicks ticks;
    // Written as a negation so that a NaN limit also gives no ticks.
    if (intervals <= 0 || !(maximum > minimum))
        return ticks;
    const double raw = (maximum - minimum) / intervals;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    // The small tolerance keeps a rounding error in raw from pushing an exact match to the next
    // factor.
    for (const double factor : {1.0, 2.0, 2.5, 5.0})
        if (magnitude * factor >= raw * (1 - 1e-9)) {
            step = magnitude * factor;
            break;
        }
    // The step's own decimals; 2.5 times a power of ten needs one more than the power itself.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    // A step of 0.25 has the power 0.1 and so needs two decimals, while 0.2 needs one.
    const bool quarter = std::fabs(step / power - 2.5) < 1e-9;
    ticks.decimals = std::max(0, -int(std::floor(std::log10(power) + 1e-9)) + (quarter ? 1 : 0));
    // Multiplying k by the step avoids the error that repeated adding would build up, and the
    // tolerances keep ticks that fall on a limit. A negative zero, which ceil can return, is
    // stored as plain 0.
    for (double k = std::ceil(minimum / step - 1e-9); k * step <= maximum * (1 + 1e-12) + 1e-12; k += 1)
        ticks.values.push_back(k * step == 0 ? 0.0 : k * step);
    return ticks;
}

void ChartRenderer::setXScale(XYChart &chart, double low, double high, const std::vector<std::string> &labels)
{
    // These pointers refer to the strings in labels, which must stay unchanged until the scale is
    // set.
    std::vector<const char *> texts;
    for (const std::string &label : labels)
        texts.push_back(label.c_str());
    chart.xAxis()->setLinearScale(low, high, StringArray(texts.data(), int(texts.size())));
}

void ChartRenderer::scaleXToFirstSeries(XYChart &chart, const std::vector<std::vector<double>> &xSeries,
                                        const std::vector<std::string> &labels)
{
    // The axis counts points, not x values: 5 points give 0 to 4. Without a first series at()
    // throws, so callers check for one beforehand.
    setXScale(chart, 0, double(xSeries.at(0).size()) - 1, labels);
}

DoubleArray ChartRenderer::kitArray(const std::vector<double> &values)
{
    return DoubleArray(values.data(), int(values.size()));
}

QImage ChartRenderer::render(const ChartSeries &series, ChartStyle style, DrawChart draw)
{
    const std::unique_ptr<XYChart> chart = styledChart(style);
    draw(chart.get(), series, style);
    return image(chart.get());
}

QImage ChartRenderer::image(const XYChart *chart)
{
    return chart ? chart->makeImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) : QImage();
}

} // namespace Orlune
