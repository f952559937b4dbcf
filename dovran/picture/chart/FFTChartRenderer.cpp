/*
 * Spreads a spectrum's bins evenly over the data extent, cuts them to the style's x range and has
 * the shared renderer draw them as an area chart.
 */
#include "dovran/picture/chart/FFTChartRenderer.h"

#include "dovran/picture/chart/AreaChartRenderer.h"
#include "dovran/picture/chart/ChartRenderer.h"

namespace Orlune {
namespace {

// The lowest bins carry the recording's offset and hum, not the sound.
constexpr std::size_t kHiddenBins = 4;

} // namespace

ChartSeries FFTChartRenderer::series(const FFTChartData &data, const ChartStyle &style)
{
    ChartSeries series;
    const double lo = data.extent.minimum;
    const double hi = data.extent.maximum;
    const std::size_t n = data.spectrum.size();
    if (n >= 1) {
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Dividing by n puts the last bin one step short of hi: for 0..96000 and n = 4 the
            // bins stand at 0, 24000, 48000 and 72000.
            xs[i] = lo + (hi - lo) * double(i) / double(n);
            ys[i] = i < kHiddenBins ? 0.0 : double(data.spectrum[i]);
        }
        series.x.push_back(std::move(xs));
        series.y.push_back(std::move(ys));
    }
    // y goes first because it is matched to x by index, which filtering x would shift.
    ChartRenderer::filterYData(series.y, series.x, style);
    ChartRenderer::filterXData(series.x, style);
    return series;
}

QImage FFTChartRenderer::render(const FFTChartData &data, const ChartStyle &style)
{
    return ChartRenderer::render(series(data, style), style, AreaChartRenderer::drawChart);
}

} // namespace Orlune
