/*
 * Turns phase and amplitude points into scatter series and refilters them whenever new data is
 * set. Phases are spread over the current data range, so that range must be in place before the
 * data is set.
 */
#include "dovran/picture/PRPDChartWidget.h"

#include "ui_PRPDChartWidget.h"

#include <QResizeEvent>

namespace Orlune {

PRPDChartWidget::PRPDChartWidget(QWidget *parent)
    : ScatterChartWidget(parent), m_prpdUi(std::make_unique<Ui::PRPDChartWidget>())
{
    m_prpdUi->setupUi(this);
    m_style.xAxis.labelIntervals = 4;
}

PRPDChartWidget::~PRPDChartWidget() = default;

void PRPDChartWidget::setPRPDInfo(const PRPDInfo &info)
{
    m_info = info;
    m_xSeries.clear();
    m_ySeries.clear();
    const double extent = m_dataMaximum - m_dataMinimum;
    if (info.frames)
        for (const PRPDData &frame : *info.frames) {
            // Skipped frames add no series, so a series index need not equal the frame index.
            if (!frame.points || frame.points->empty())
                continue;
            std::vector<double> xs, ys;
            for (const auto &[phase, amplitude] : *frame.points) {
                // With a range of 0 to 100, phase 90 lands at 100 x 90 / 360 + 0 = 25.
                xs.push_back(extent * double(phase) / 360.0 + m_dataMinimum);
                ys.push_back(double(amplitude));
            }
            m_xSeries.push_back(std::move(xs));
            m_ySeries.push_back(std::move(ys));
        }
    filterYData();
    filterXData();
}

void PRPDChartWidget::resizeEvent(QResizeEvent *event)
{
    // The width follows from the height alone, so a further resize event with the same height asks
    // for the same width and the resizing settles.
    setFixedWidth(2 * event->size().height());
    refreshChart();
}

} // namespace Orlune
