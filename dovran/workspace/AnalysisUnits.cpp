#include "dovran/workspace/AnalysisUnits.h"

#include "dovran/picture/AudioPubicFunc.h"

#include <algorithm>

namespace Orlune {

InputLimits distanceLimits(int lengthUnit)
{
    switch (lengthUnit) {
    case 0: return {0.3, 150};
    case 1: return {0.9842519999999999, 492.126};
    case 2: return {300, 150000};
    default: return {0, 0};
    }
}

double metresToLength(double metres, int lengthUnit)
{
    switch (lengthUnit) {
    case 1: return metres * 3.28084;
    case 2: return metres * 1000;
    default: return metres;
    }
}

double lengthToMetres(double value, int lengthUnit)
{
    switch (lengthUnit) {
    case 1: return value * 0.3048;
    case 2: return value * 0.001;
    default: return value;
    }
}

InputLimits pressureLimits(UnitsSystem::PressureUnit unit)
{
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
    switch (unit) {
    case UnitsSystem::PressureBar: return kPa * 0.01;
    case UnitsSystem::PressureMPa: return kPa * 0.001;
    case UnitsSystem::PressureInH2O: return kPa * 4.02;
    case UnitsSystem::PressurePsi: return kPa * 0.145;
    default: return kPa;
    }
}

double pressureToKpa(double value, UnitsSystem::PressureUnit unit)
{
    switch (unit) {
    case UnitsSystem::PressureBar: return value * 100;
    case UnitsSystem::PressureMPa: return value * 1000;
    case UnitsSystem::PressureInH2O: return value * 0.248756;
    case UnitsSystem::PressurePsi: return value / 0.145;
    default: return value;
    }
}

QString pressureText(double kPa, UnitsSystem::PressureUnit unit)
{
    double shown = kpaToPressure(kPa, unit);
    if (unit == UnitsSystem::PressureMPa)
        shown = std::max(shown, 0.1);
    else if (unit == UnitsSystem::PressurePsi && shown < 0.8)
        shown = 0.7975;
    return AudioPubicFunc::numberText(shown, 1);
}

QString leakRateText(double sccm, UnitsSystem::LeakingUnit unit)
{
    switch (int(unit)) {
    case UnitsSystem::LeakingCFM: return AudioPubicFunc::numberText(sccm * 3.531466672148859e-05, 3);
    case UnitsSystem::LeakingCubicMetrePerMinute: return AudioPubicFunc::numberText(sccm * 1e-06, 4);
    case 3: return AudioPubicFunc::numberText(sccm, 1);
    default: return AudioPubicFunc::numberText(sccm * 0.001, 1);
    }
}

double leakRateToSccm(UnitsSystem::LeakingUnit unit)
{
    switch (int(unit)) {
    case UnitsSystem::LeakingCFM: return 28316.846592;
    case UnitsSystem::LeakingCubicMetrePerMinute: return 1000000;
    case 3: return 1;
    default: return 1000;
    }
}

double pricePerLitre(double price, UnitsSystem::LeakingUnit unit)
{
    switch (unit) {
    case UnitsSystem::LeakingCFM: return price / 28.316846592;
    case UnitsSystem::LeakingCubicMetrePerMinute: return price / 1000;
    default: return price;
    }
}

} // namespace Orlune
