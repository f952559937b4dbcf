/*
 * Builds a chart from the style and the data series, then shows it in the viewer or renders it to
 * a pixmap. Both paths run applyStyle, which replaces m_chart, and then the virtual drawChart,
 * where a derived chart adds its data. The x-scale helpers act on the current m_chart, so
 * applyStyle has to run before them. The filters change the stored series in place, so dropped
 * values come back only when the series are filled again.
 */
#include "dovran/picture/BaseChartWidget.h"

#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/DiagramChartView.h"
#include "platform/chartkit/XYChart.h"

#include "ui_BaseChartWidget.h"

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

} // namespace

BaseChartWidget::BaseChartWidget(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::BaseChart>())
{
    ui->setupUi(this);
}

BaseChartWidget::~BaseChartWidget() = default;

DiagramChartView *BaseChartWidget::chartView() const { return ui->chartView; }

void BaseChartWidget::setDataExtent(double minimum, double maximum)
{
    m_dataMinimum = minimum;
    m_dataMaximum = maximum;
}

void BaseChartWidget::initChart() {}

void BaseChartWidget::filterXData()
{
    const double low = m_style.xAxis.minimum;
    const double high = m_style.xAxis.maximum;
    // The range test is negated so that NaN, which fails both comparisons, counts as outside and
    // is erased.
    for (std::vector<double> &series : m_xSeries)
        series.erase(std::remove_if(series.begin(), series.end(), [&](double x) { return !(low <= x && x <= high); }),
                     series.end());
}

void BaseChartWidget::filterYData()
{
    const double low = m_style.xAxis.minimum;
    const double high = m_style.xAxis.maximum;
    for (std::size_t i = 0; i < m_ySeries.size(); ++i) {
        const std::vector<double> empty;
        // A y series without an x series of the same index is matched against an empty one and
        // ends up empty.
        const std::vector<double> &xs = i < m_xSeries.size() ? m_xSeries[i] : empty;
        std::vector<double> kept;
        const std::vector<double> &ys = m_ySeries[i];
        // With the range 15..30, x {10, 20, 30} and y {1, 2, 3} leave y {2, 3}. Had the x series
        // been filtered first to {20, 30}, the indexes would have shifted and y would become {1,
        // 2}.
        for (std::size_t k = 0; k < ys.size() && k < xs.size(); ++k)
            if (low <= xs[k] && xs[k] <= high)
                kept.push_back(ys[k]);
        m_ySeries[i] = std::move(kept);
    }
}

std::vector<std::string> BaseChartWidget::axisLabels(double, double, int &, int) { return {}; }

void BaseChartWidget::drawChart() {}

void BaseChartWidget::applyStyle()
{
    m_chart = std::make_unique<XYChart>(m_style.width, m_style.height, kitColor(m_style.backgroundColor),
                                        kitColor(m_style.edgeColor));
    // With a width of 400 and the default margins the plot starts at x = 20 and is 400 - 57 = 343
    // wide, which leaves 37 pixels to its right.
    m_chart->setPlotArea(m_style.plotLeft + 5, m_style.plotTop + 5, m_style.width - m_style.plotRightSpace,
                         m_style.height - m_style.plotBottomSpace, kNoColor, kNoColor, kNoColor,
                         m_chart->dashLineColor(kitColor(m_style.xAxis.gridColor), kGridDots),
                         m_chart->dashLineColor(kitColor(m_style.yAxis.gridColor), kGridDots));
    Axis *x = m_chart->xAxis();
    applyAxisStyle(x, m_style.xAxis);
    x->setTitlePos(kTitleBesideAxisEnd, m_style.xAxis.titleGap);
    Axis *y = m_chart->yAxis();
    applyAxisStyle(y, m_style.yAxis);
    y->setAutoScale(0, 0, 0);
}

void BaseChartWidget::refreshChart()
{
    // Size and text colour are written into m_style itself, so a later chartPixmap uses them too
    // unless the style is set again.
    m_style.width = width() - 4;
    m_style.height = height() - 4;
    m_style.yAxis.textColor = 0xFF000000;
    applyStyle();
    drawChart();
    ui->chartView->setChart(m_chart.get());
}

QPixmap BaseChartWidget::chartPixmap()
{
    applyStyle();
    drawChart();
    return m_chart ? QPixmap::fromImage(m_chart->makeImage()) : QPixmap();
}

void BaseChartWidget::setXScale(double low, double high, const std::vector<std::string> &labels)
{
    std::vector<const char *> texts;
    for (const std::string &label : labels)
        texts.push_back(label.c_str());
    m_chart->xAxis()->setLinearScale(low, high, StringArray(texts.data(), int(texts.size())));
}

void BaseChartWidget::scaleXToFirstSeries(const std::vector<std::string> &labels)
{
    // 361 points give the scale 0..360. The size becomes a double before the subtraction, so an
    // empty first series gives -1 and no wrapped-around value; without any x series at() throws.
    setXScale(0, double(m_xSeries.at(0).size()) - 1, labels);
}

DoubleArray BaseChartWidget::kitArray(const std::vector<double> &values)
{
    return DoubleArray(values.data(), int(values.size()));
}

void BaseChartWidget::resizeEvent(QResizeEvent *event)
{
    if (!m_xSeries.empty())
        refreshChart();
    QWidget::resizeEvent(event);
}

std::vector<std::string> BaseChartWidget::valueLabels(double minimum, double maximum, int &intervals, int decimals)
{
    std::vector<std::string> labels;
    if (intervals == 0)
        return labels;
    // For 0..3 with 4 intervals and no decimals, 4 / 1 exceeds 3, so one interval remains and the
    // labels are 0 and 3. The caller gets the reduced count back through the reference.
    if (intervals / std::pow(10.0, decimals) > maximum - minimum)
        intervals = 1;
    const double step = (maximum - minimum) / intervals;
    double value = minimum;
    for (int i = 0; i <= intervals; ++i, value += step) {
        QString text = AudioPubicFunc::numberText(value, 1);
        const auto separator = std::find_if(text.cbegin(), text.cend(),
                                            [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); });
        if (separator != text.cend()) {
            const int at = int(separator - text.cbegin());
            // The text is cut, not rounded: 2.9 with no decimals becomes 2.
            text = decimals == 0 ? text.left(at) : text.left(at + 1 + decimals);
        }
        labels.push_back(text.toStdString());
    }
    return labels;
}

} // namespace Orlune
