/*
 * Converts stored leak amounts and pressures into the units and text of the report.
 * LeakAmountDisplay::of supplies the factors and the decimals for both the printed amount and the
 * level lookup, so the two round alike.
 */
#include "dovran/report/batch/LeakReportUnits.h"

#include "dovran/base/text/UnitTexts.h"
#include "dovran/base/units/UnitsSystem.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Orlune {

LeakAmountDisplay LeakAmountDisplay::of(int leakingUnit)
{
    const int decimals = leakingUnit == UnitsSystem::LeakingCFM                   ? 3
                         : leakingUnit == UnitsSystem::LeakingCubicMetrePerMinute ? 4
                                                                                  : 1;
    return {UnitsSystem::flowUnitsPerMillilitre(leakingUnit), decimals, UnitsSystem::millilitresPerFlowUnit(leakingUnit)};
}

QString leakAmountText(double storedAmount, int leakingUnit)
{
    const LeakAmountDisplay display = LeakAmountDisplay::of(leakingUnit);
    return formatNumber(storedAmount * display.toShown, display.decimals) + QLatin1Char(' ') +
           UnitsSystem::leakingUnitName(UnitsSystem::LeakingUnit(leakingUnit));
}

int shownLeakLevel(double storedAmount, int leakingUnit, const LeakLevelTable &table)
{
    // Example in L/min: 4349.6 sccm prints as 4.3, which reads back as 4300, so the table is asked
    // for 4300 and not 4349.
    const LeakAmountDisplay display = LeakAmountDisplay::of(leakingUnit);
    const QString shown = formatNumber(storedAmount * display.toShown, display.decimals);
    const double back = QLocale().toDouble(shown) * display.toStored;
    // A value that qint64 cannot hold must not be cast: a positive one is looked up as the largest
    // whole number, a negative one or NaN gives level 0.
    if (!std::isfinite(back) || std::fabs(back) >= 9.0e18)
        return back > 0 ? leakLevelInTable(table, std::numeric_limits<qint64>::max()) : 0;
    // The nudge goes away from zero and grows with the value, about 0.000004 at 4350, so
    // 4349.9999999999 is cut to 4350 while 4349.9 still gives 4349.
    const double cut = std::trunc(back + std::copysign(1e-9 * std::max(1.0, std::fabs(back)), back));
    return leakLevelInTable(table, qint64(cut));
}

QString reportPressureText(double kPa, int pressureUnit)
{
    const auto unit = UnitsSystem::PressureUnit(pressureUnit);
    return formatNumber(UnitsSystem::convertPressure(unit, UnitsSystem::PressureKPa, kPa), 1) + QLatin1Char(' ') +
           UnitsSystem::pressureUnitName(unit);
}

} // namespace Orlune
