#pragma once

#include <QString>

namespace Orlune {

// A frequency band as the picture model describes it.
struct FrequencyBandRecord
{
    quint8 automatic = 0;      // non-zero: one of the automatic bands
    qint32 automaticBand = 0;  // 0 low, 1 middle, 2 high
    qint32 firstFrequency = 0; // Hz
    qint32 secondFrequency = 0; // Hz
};

// The translated automatic band name, or "<second> kHz - <first> kHz" with one decimal in the
// default locale. An unknown automatic band gives an empty text.
QString frequencyBandText(const FrequencyBandRecord &band);

} // namespace Orlune
