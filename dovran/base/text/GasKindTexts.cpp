#include "dovran/base/text/GasKindTexts.h"

#include <QObject>

namespace Orlune {

QString gasKindText(int gasKind)
{
    return gasKind == CompressedAirGas ? QObject::tr("CompressedAirGasName") : QObject::tr("GasInTheCanName");
}

} // namespace Orlune
