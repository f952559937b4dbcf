/*
 * Writes a frequency band as text, either a translated name or a range in kHz.
 */
#include "dovran/base/text/FrequencyBandText.h"

#include "dovran/base/text/UnitTexts.h"

#include <QObject>

namespace Orlune {

QString frequencyBandText(const FrequencyBandRecord &band)
{
    if (band.automatic) {
        switch (band.automaticBand) {
        case 0:
            return QObject::tr("AutomaticBand-LowName");
        case 1:
            return QObject::tr("AutomaticBand-MidName");
        case 2:
            return QObject::tr("AutomaticBand-HighName");
        default:
            return QString();
        }
    }
    const QString kHz = QStringLiteral(" kHz");
    // The second frequency comes first: 20000 with a first frequency of 50000 gives "20.0 kHz -
    // 50.0 kHz". Dividing by 1000.0 keeps the fraction.
    return formatNumber(band.secondFrequency / 1000.0, 1) + kHz + QStringLiteral(" - ")
        + formatNumber(band.firstFrequency / 1000.0, 1) + kHz;
}

} // namespace Orlune
