#include "dovran/report/batch/ReportChartPictures.h"

#include "dovran/app/text/FrequencyBandText.h"
#include "dovran/picture/AudioPicture.h"

#include <QColor>

namespace Orlune {
namespace {

constexpr double kPhaseEnd = 360;
constexpr double kTimeDataEnd = 43;
constexpr double kTimeVisibleEnd = 45;
constexpr double kSpectrumEnd = 96000;

// Qt's transparent colours as the chart kit reads them: the kit takes the top byte for
// transparency, so "white with alpha 0" draws opaque white and "opaque black" draws nothing.
std::uint32_t rgba(int r, int g, int b, int a) { return QColor(r, g, b, a).rgba(); }

void setLayout(ChartStyle &style, std::initializer_list<int> numbers)
{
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

QImage drawn(BaseChartWidget &chart) { return chart.chartPixmap().toImage(); }

} // namespace

ReportChartPictures::ReportChartPictures(PRPDChartWidget &prpd, TimeChartWidget &time, FFTChartWidget &fft)
    : m_prpd(prpd), m_time(time), m_fft(fft)
{
}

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
    style.yAxis.textColor = rgba(0, 0, 0, 255);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = kPhaseEnd;
    return style;
}

ChartStyle ReportChartPictures::timeStyle()
{
    ChartStyle style = prpdStyle();
    setLayout(style, {290, 88, 50, 10, 47, 0, 25});
    setXText(style, "ms", 8, 10, 3);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = kTimeVisibleEnd;
    return style;
}

ChartStyle ReportChartPictures::fftStyle()
{
    ChartStyle style = timeStyle();
    setLayout(style, {330, 91, 50, 10, 57, 0, 25});
    setXText(style, "kHz", 8, 16, 2);
    style.xAxis.minimum = 0;
    style.xAxis.maximum = kSpectrumEnd;
    return style;
}

std::pair<double, double> ReportChartPictures::fftVisibleRange(const FrequencyBandRecord &band)
{
    if (band.automatic)
        return {0, kSpectrumEnd};
    return {double(band.secondFrequency), double(band.firstFrequency)};
}

QImage ReportChartPictures::draw(Chart chart, const AudioPicture &picture)
{
    switch (chart) {
    case Prpd: {
        m_prpd.setChartStyle(prpdStyle());
        m_prpd.setDataExtent(0, kPhaseEnd);
        const std::shared_ptr<PRPDInfo> prpd = picture.prpdInfo();
        m_prpd.setPRPDInfo(prpd ? *prpd : PRPDInfo());
        return drawn(m_prpd);
    }
    case Time: {
        m_time.setChartStyle(timeStyle());
        m_time.setDataExtent(0, kTimeDataEnd);
        const std::shared_ptr<AicPcmInfo> pcm = picture.pcmInfo();
        m_time.setPcmData(pcm && pcm->filteredChannel0 ? *pcm->filteredChannel0 : std::vector<std::int16_t>());
        return drawn(m_time);
    }
    case Fft: {
        ChartStyle fft = fftStyle();
        std::tie(fft.xAxis.minimum, fft.xAxis.maximum) = fftVisibleRange(picture.frequencyBand());
        m_fft.setChartStyle(fft);
        m_fft.setDataExtent(0, kSpectrumEnd);
        const std::shared_ptr<AicAlgorithmCalcInfo> result = picture.algorithmCalcInfo();
        m_fft.setFFTData(result && result->spectrum ? *result->spectrum : std::vector<float>());
        return drawn(m_fft);
    }
    }
    return QImage();
}

} // namespace Orlune
