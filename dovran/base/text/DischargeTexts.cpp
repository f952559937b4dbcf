/*
 * Maps a discharge type code to its translated name. The quoted strings are translation ids, so
 * editing one cuts it off from its translation.
 */
#include "dovran/base/text/DischargeTexts.h"

#include <QObject>

namespace Orlune {

QString dischargeTypeText(int type)
{
    switch (type) {
    case DischargeNoise:
        return QObject::tr("NoiseName");
    case DischargeSpire:
        return QObject::tr("Spire firingName");
    case DischargeTechnology:
        return QObject::tr("Technology firingName");
    case DischargeAlongSurface:
        return QObject::tr("Exploring along the Name");
    case DischargeFloating:
        return QObject::tr("Floating dischargeName");
    // Takes DischargeUnknown and codes outside the enum, such as 7 or -1.
    default:
        return QObject::tr("Unknown");
    }
}

} // namespace Orlune
