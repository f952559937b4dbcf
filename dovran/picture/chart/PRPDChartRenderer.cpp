/*
 * Turns each frame's phase and amplitude points into a series pair, cuts the pairs to the style's
 * x range and has the shared renderer draw them as a scatter chart.
 */
#include "dovran/picture/chart/PRPDChartRenderer.h"

#include "dovran/picture/chart/ChartRenderer.h"
#include "dovran/picture/chart/ScatterChartRenderer.h"

namespace Orlune {

ChartSeries PRPDChartRenderer::series(const PRPDChartData &data, const ChartStyle &style)
{
    ChartSeries series;
    const double lo = data.extent.minimum;
    const double extent = data.extent.maximum - lo;
    if (data.info.frames)
        for (const PRPDData &frame : *data.info.frames) {
            // A skipped frame adds no pair, so a series number can differ from its frame number.
            if (!frame.points || frame.points->empty())
                continue;
            std::vector<double> xs, ys;
            for (const auto &[phase, amplitude] : *frame.points) {
                // A full turn spans the extent: over 0..180, phase 90 lands at 45.
                xs.push_back(extent * double(phase) / 360.0 + lo);
                ys.push_back(double(amplitude));
            }
            series.x.push_back(std::move(xs));
            series.y.push_back(std::move(ys));
        }
    // y is filtered while the x values still have their original indexes.
    ChartRenderer::filterYData(series.y, series.x, style);
    ChartRenderer::filterXData(series.x, style);
    return series;
}

QImage PRPDChartRenderer::render(const PRPDChartData &data, const ChartStyle &style)
{
    return ChartRenderer::render(series(data, style), style, ScatterChartRenderer::drawChart);
}

} // namespace Orlune
