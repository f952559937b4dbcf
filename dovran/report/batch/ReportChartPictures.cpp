/*
 * Copies the chart data out of a picture and renders each chart as an image at print size. dataOf
 * reads the picture once; draw then works from that copy alone, which is what lets it run on
 * another thread. The styles form a chain, PRPD to time to FFT, so a colour set in prpdStyle
 * reaches all three. Each style is given in page units and enlarged by atPrintSize just before
 * rendering.
 */
#include "dovran/report/batch/ReportChartPictures.h"

#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/chart/FFTChartRenderer.h"
#include "dovran/picture/chart/PRPDChartRenderer.h"
#include "dovran/picture/chart/PictureChartExtents.h"
#include "dovran/picture/chart/TimeChartRenderer.h"

#include <QColor>

namespace Orlune {
namespace {

namespace extents = PictureChartExtents;

// Qt's transparent colours as the chart kit reads them: the kit takes the top byte for
// transparency, so "white with alpha 0" draws opaque white and "opaque black" draws nothing.
std::uint32_t rgba(int r, int g, int b, int a) { return QColor(r, g, b, a).rgba(); }

void setLayout(ChartStyle &style, std::initializer_list<int> numbers)
{
    // The position in this array gives each number its meaning: {180, 91, 50, 10, 47, 0, 25} sets
    // width 180, height 91, size 50, left 10, right 47, top 0 and bottom 25. The list must not
    // hold more than seven numbers, since the index is not checked.
    int *fields[] = {&style.width, &style.height, &style.size, &style.plotLeft, &style.plotRightSpace,
                     &style.plotTop, &style.plotBottomSpace};
    int i = 0;
    for (int value : numbers)
        *fields[i++] = value;
}

void setXText(ChartStyle &style, const char *title, int size1, int size2, int size3)
{
    style.xAxis.title = title;
    style.xAxis.fontSize = size1;
    style.xAxis.titleGap = size2;
    style.xAxis.labelIntervals = size3;
}

// The styles lay the charts out at the size the "pd" page shows them at 72 ppi; the pictures are
// drawn that many times larger, every length with them, so that the printed chart is as sharp as
// the report image beside it.
constexpr int kPrintScale = 3;

ChartStyle atPrintSize(ChartStyle style)
{
    // Every length must be listed here, or it would stay at page size in an enlarged chart. A
    // width of 180 becomes 540 and a height of 91 becomes 273. Label intervals and axis ranges are
    // no lengths and stay as they are.
    for (int *length : {&style.width, &style.height, &style.size, &style.plotLeft, &style.plotRightSpace,
                        &style.plotTop, &style.plotBottomSpace})
        *length *= kPrintScale;
    for (ChartTextStyle *axis : {&style.xAxis, &style.yAxis}) {
        axis->fontSize *= kPrintScale;
        axis->titleGap *= kPrintScale;
    }
    return style;
}

} // namespace

ChartStyle ReportChartPictures::prpdStyle()
{
    ChartStyle style;
    style.backgroundColor = rgba(255, 255, 255, 0);
    style.edgeColor = rgba(255, 255, 255, 0);
    setLayout(style, {180, 91, 50, 10, 47, 0, 25});
    style.xAxis.axisColor = rgba(0, 0, 0, 0);
    style.xAxis.textColor = rgba(0, 0, 0, 0);
    setXText(style, "", 8, 10, 2);
    style.yAxis.axisColor = rgba(0, 0, 0, 0);
    // Alpha 255 hides the y axis labels, while the alpha 0 of the other colours draws them opaque.
    style.yAxis.textColor = rgba(0, 0, 0, 255);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = extents::kPhases.maximum;
    return style;
}

ChartStyle ReportChartPictures::timeStyle()
{
    // Starts from the PRPD style and replaces only the layout, the x axis text and the x range;
    // the colours carry over.
    ChartStyle style = prpdStyle();
    setLayout(style, {290, 88, 50, 10, 47, 0, 25});
    setXText(style, "ms", 8, 10, 3);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = extents::kWaveformRangeMs;
    return style;
}

ChartStyle ReportChartPictures::fftStyle()
{
    ChartStyle style = timeStyle();
    setLayout(style, {330, 91, 50, 10, 57, 0, 25});
    setXText(style, "kHz", 8, 16, 2);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = extents::kSpectrum.maximum;
    return style;
}

std::pair<double, double> ReportChartPictures::fftVisibleRange(const FrequencyBandRecord &band)
{
    if (band.automatic)
        return {extents::kSpectrum.minimum, extents::kSpectrum.maximum};
    // The pair is (minimum, maximum), so secondFrequency serves as the lower end and
    // firstFrequency as the upper.
    return {double(band.secondFrequency), double(band.firstFrequency)};
}

ReportChartPictures::Data ReportChartPictures::dataOf(const AudioPicture &picture)
{
    Data data;
    // Holding the shared pointer keeps the object alive during the copy. A null one leaves the
    // default-constructed member, which the renderer then gets as empty data.
    if (const std::shared_ptr<PRPDInfo> prpd = picture.prpdInfo())
        data.prpd = *prpd;
    const std::shared_ptr<AicPcmInfo> pcm = picture.pcmInfo();
    if (pcm && pcm->filteredChannel0)
        data.filteredSamples = *pcm->filteredChannel0;
    const std::shared_ptr<AicAlgorithmCalcInfo> result = picture.algorithmCalcInfo();
    if (result && result->spectrum)
        data.spectrum = *result->spectrum;
    data.band = picture.frequencyBand();
    return data;
}

QImage ReportChartPictures::draw(Chart chart, const Data &data)
{
    switch (chart) {
    case Prpd:
        return PRPDChartRenderer::render({data.prpd, extents::kPhases}, atPrintSize(prpdStyle()));
    case Time:
        return TimeChartRenderer::render({data.filteredSamples, extents::kWaveform}, atPrintSize(timeStyle()));
    case Fft: {
        ChartStyle fft = atPrintSize(fftStyle());
        // Replaces the full range set by fftStyle with the picture's band. The spectrum is still
        // passed with its full extents, so the band changes which part is visible and not how the
        // samples map to frequencies.
        std::tie(fft.xAxis.minimum, fft.xAxis.maximum) = fftVisibleRange(data.band);
        return FFTChartRenderer::render({data.spectrum, extents::kSpectrum}, fft);
    }
    }
    // Reached only for a value outside the enum.
    return QImage();
}

} // namespace Orlune
