/*
 * Chooses between two translated gas names, looked up in a translation context separate from that
 * of gasKindText.
 */
#include "dovran/base/text/GasModeTexts.h"

#include <QCoreApplication>

namespace Orlune {

QString gasModeText(int gasMode)
{
    return gasMode == 1 ? QCoreApplication::translate("Orlune::GasModeTexts", "CompressedAirGasName")
                        : QCoreApplication::translate("Orlune::GasModeTexts", "GasInTheCanName");
}

} // namespace Orlune
