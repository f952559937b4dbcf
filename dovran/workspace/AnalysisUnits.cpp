/*
 * Converts the analysis page's distances, pressures and leak rates between their stored units and
 * the units of the settings, and gives the ranges for typed values. The functions hold no state
 * and leave the conversion factors to UnitsSystem; added here are the typing limits, the lowest
 * pressures shown and the number of decimals.
 */
#include "dovran/workspace/AnalysisUnits.h"

#include "dovran/picture/AudioPubicFunc.h"

#include <algorithm>

namespace Orlune {

InputLimits distanceLimits(int lengthUnit)
{
    switch (lengthUnit) {
    case 0:
    case 1:
    case 2: return {UnitsSystem::metresToLength(0.3, lengthUnit), UnitsSystem::metresToLength(150, lengthUnit)};
    default: return {0, 0};
    }
}

double metresToLength(double metres, int lengthUnit) { return UnitsSystem::metresToLength(metres, lengthUnit); }

double lengthToMetres(double value, int lengthUnit) { return UnitsSystem::lengthToMetres(value, lengthUnit); }

InputLimits pressureLimits(UnitsSystem::PressureUnit unit)
{
    // The limits are literals, so a change of the range has to be made in each case. In MPa typing
    // starts at 0.1, which is 100 kPa.
    switch (unit) {
    case UnitsSystem::PressureBar: return {0.05, 20};
    case UnitsSystem::PressureMPa: return {0.1, 2};
    case UnitsSystem::PressureInH2O: return {20.099999999999998, 8039.999999999999};
    case UnitsSystem::PressurePsi: return {0.8, 290};
    default: return {5, 2000};
    }
}

double kpaToPressure(double kPa, UnitsSystem::PressureUnit unit)
{
    // convertPressure takes the target unit first and the source unit second.
    return UnitsSystem::convertPressure(unit, UnitsSystem::PressureKPa, kPa);
}

double pressureToKpa(double value, UnitsSystem::PressureUnit unit)
{
    return UnitsSystem::convertPressure(UnitsSystem::PressureKPa, unit, value);
}

QString pressureText(double kPa, UnitsSystem::PressureUnit unit)
{
    double shown = kpaToPressure(kPa, unit);
    // 5 kPa is about 0.725 psi and would read as 0.7; it is replaced by 0.7975, which rounds to
    // the lower typing limit of 0.8.
    if (unit == UnitsSystem::PressureMPa)
        shown = std::max(shown, 0.1);
    else if (unit == UnitsSystem::PressurePsi && shown < 0.8)
        shown = 0.7975;
    return AudioPubicFunc::numberText(shown, 1);
}

QString leakRateText(double sccm, UnitsSystem::LeakingUnit unit)
{
    const int decimals = unit == UnitsSystem::LeakingCFM ? 3 : unit == UnitsSystem::LeakingCubicMetrePerMinute ? 4 : 1;
    return AudioPubicFunc::numberText(sccm * UnitsSystem::flowUnitsPerMillilitre(unit), decimals);
}

double leakRateToSccm(UnitsSystem::LeakingUnit unit) { return UnitsSystem::millilitresPerFlowUnit(unit); }

double pricePerLitre(double price, UnitsSystem::LeakingUnit unit) { return UnitsSystem::pricePerLitre(price, unit); }

} // namespace Orlune
