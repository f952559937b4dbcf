/*
 * Turns recorded samples into one curve, with x positions spread evenly over the axis range. The
 * axis range and the data extent are read when setPcmData runs, so they must be set before it; a
 * later resetAxis does not rebuild the series.
 */
#include "dovran/picture/TimeChartWidget.h"

#include "ui_TimeChartWidget.h"

#include <cmath>
#include <cstdint>

namespace Orlune {
namespace {

// More positions than this would take hundreds of megabytes for one curve.
constexpr double kMaxPositions = 1 << 24;

} // namespace

TimeChartWidget::TimeChartWidget(QWidget *parent)
    : LineChartWidget(parent), m_timeUi(std::make_unique<Ui::TimeChartWidget>())
{
    m_timeUi->setupUi(this);
}

TimeChartWidget::~TimeChartWidget() = default;

void TimeChartWidget::resetAxis()
{
    m_style.xAxis.title = "ms";
    m_style.xAxis.labelIntervals = 9;
    m_style.xAxis.minimum = 0;
    m_style.xAxis.maximum = 45;
}

void TimeChartWidget::setPcmData(const std::vector<short> &samples)
{
    m_samples = samples;
    m_xSeries.clear();
    m_ySeries.clear();
    const double a = m_style.xAxis.minimum;
    const double b = m_style.xAxis.maximum;
    const double lo = m_dataMinimum;
    const double hi = m_dataMaximum;
    const std::size_t n = samples.size();
    // With an axis of 0 to 45, an extent of 0 to 30 and 900 samples this gives 1350 positions.
    const double positions = n > 0 && hi > lo ? std::trunc((b - a) / (hi - lo) * double(n)) : 0.0;
    // Checked while still a double, so a negative, NaN or huge count never reaches the cast.
    if (positions >= 1 && positions <= kMaxPositions) {
        const auto count = static_cast<std::size_t>(positions);
        std::vector<double> xs(count);
        // The end of the range is not reached: with 1350 positions from 0 to 45 the last is about
        // 44.97.
        for (std::size_t i = 0; i < count; ++i)
            xs[i] = a + (b - a) * double(i) / double(count);
        std::vector<double> ys;
        ys.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            const double position = lo + (hi - lo) * double(j) / double(n);
            if (lo <= position && position <= hi)
                ys.push_back(double(samples[j]));
        }
        m_xSeries.push_back(std::move(xs));
        m_ySeries.push_back(std::move(ys));
    }
    filterXData();
    filterYData();
}

} // namespace Orlune
