#pragma once

#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/picture/ChartStyle.h"
#include "dovran/picture/PRPDInfo.h"

#include <QImage>

#include <utility>
#include <vector>

namespace Orlune {

class AudioPicture;

// The partial-discharge report's chart pictures of one picture (phase-resolved pattern, waveform,
// spectrum), rendered by the picture library's chart renderers in the report charts' style. No
// widget: the data are copied from the picture on the GUI thread (dataOf), the pictures drawn on
// any thread.
class ReportChartPictures
{
public:
    enum Chart { Prpd, Time, Fft };

    // What the three charts show of one picture; empty where the picture has no such data.
    struct Data
    {
        PRPDInfo prpd; // the point data are shared with the picture, which never changes them
        std::vector<short> filteredSamples;
        std::vector<float> spectrum;
        FrequencyBandRecord band;
    };

    // The picture's chart data now. GUI thread (or while the GUI thread waits for the caller).
    static Data dataOf(const AudioPicture &picture);

    // One chart of the data; a picture without data for the chart gets it empty (never the
    // previous picture's). Any thread.
    static QImage draw(Chart chart, const Data &data);

    // The report style of each chart; each builds on the one before (PRPD from the default).
    static ChartStyle prpdStyle();
    static ChartStyle timeStyle();
    static ChartStyle fftStyle();
    // The spectrum chart's visible range: 0..96000 Hz for an automatic band, else the band.
    static std::pair<double, double> fftVisibleRange(const FrequencyBandRecord &band);
};

} // namespace Orlune
