#pragma once

#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/FFTChartWidget.h"
#include "dovran/picture/PRPDChartWidget.h"
#include "dovran/picture/TimeChartWidget.h"

#include <QImage>

namespace Orlune {

class AudioPicture;
struct FrequencyBandRecord;

// The partial-discharge report's chart pictures of one picture (phase-resolved pattern, waveform,
// spectrum), drawn by the report window's three chart widgets (never shown) in the report charts'
// style. The widgets must outlive this object. GUI thread only: the widgets are widgets.
class ReportChartPictures
{
public:
    ReportChartPictures(PRPDChartWidget &prpd, TimeChartWidget &time, FFTChartWidget &fft);

    enum Chart { Prpd, Time, Fft };

    // One chart of the picture; a picture without data for the chart gets it empty (never the
    // previous picture's).
    QImage draw(Chart chart, const AudioPicture &picture);

    // The report style of each chart; each builds on the one before (PRPD from the default).
    static ChartStyle prpdStyle();
    static ChartStyle timeStyle();
    static ChartStyle fftStyle();
    // The spectrum chart's visible range: 0..96000 Hz for an automatic band, else the band.
    static std::pair<double, double> fftVisibleRange(const FrequencyBandRecord &band);

private:
    PRPDChartWidget &m_prpd;
    TimeChartWidget &m_time;
    FFTChartWidget &m_fft;
};

} // namespace Orlune
