#include "dovran/report/batch/LeakReportUnits.h"

#include "dovran/app/text/UnitTexts.h"
#include "dovran/app/units/UnitsSystem.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace Orlune {

LeakAmountDisplay LeakAmountDisplay::of(int leakingUnit)
{
    switch (leakingUnit) {
    case UnitsSystem::LeakingCFM:
        return {0.00003531466672148859, 3, 28316.846592};
    case UnitsSystem::LeakingCubicMetrePerMinute:
        return {0.000001, 4, 1000000};
    case 3:
        return {1, 1, 1};
    default:
        return {};
    }
}

QString leakAmountText(double storedAmount, int leakingUnit)
{
    const LeakAmountDisplay display = LeakAmountDisplay::of(leakingUnit);
    return formatNumber(storedAmount * display.toShown, display.decimals) + QLatin1Char(' ') +
           UnitsSystem::leakingUnitName(UnitsSystem::LeakingUnit(leakingUnit));
}

int shownLeakLevel(double storedAmount, int leakingUnit, const LeakLevelTable &table)
{
    const LeakAmountDisplay display = LeakAmountDisplay::of(leakingUnit);
    const QString shown = formatNumber(storedAmount * display.toShown, display.decimals);
    const double back = QLocale().toDouble(shown) * display.toStored;
    if (!std::isfinite(back) || std::fabs(back) >= 9.0e18)
        return back > 0 ? leakLevelInTable(table, std::numeric_limits<qint64>::max()) : 0;
    const double cut = std::trunc(back + std::copysign(1e-9 * std::max(1.0, std::fabs(back)), back));
    return leakLevelInTable(table, qint64(cut));
}

QString reportPressureText(double kPa, int pressureUnit)
{
    double factor = 1;
    switch (pressureUnit) {
    case UnitsSystem::PressureBar:
        factor = 0.01;
        break;
    case UnitsSystem::PressureMPa:
        factor = 0.001;
        break;
    case UnitsSystem::PressureInH2O:
        factor = 4.02;
        break;
    case UnitsSystem::PressurePsi:
        factor = 0.145;
        break;
    default:
        break;
    }
    return formatNumber(kPa * factor, 1) + QLatin1Char(' ') +
           UnitsSystem::pressureUnitName(UnitsSystem::PressureUnit(pressureUnit));
}

} // namespace Orlune
