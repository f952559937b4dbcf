/*
 * Chooses between two translated gas names by one comparison, so OtherGas shares the canned gas
 * name.
 */
#include "dovran/base/text/GasKindTexts.h"

#include <QCoreApplication>

namespace Orlune {

QString gasKindText(int gasKind)
{
    return gasKind == CompressedAirGas ? QCoreApplication::translate("Orlune::GasKindTexts", "CompressedAirGasName")
                                       : QCoreApplication::translate("Orlune::GasKindTexts", "GasInTheCanName");
}

} // namespace Orlune
