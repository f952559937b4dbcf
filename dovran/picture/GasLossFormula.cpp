/*
 * Works out what a leak costs in money and CO2 as pure arithmetic. moneyLoss and co2Loss share one
 * shape: settings are converted to common units, the formula number picks an expression, and an
 * amount per minute comes out. lossPerPeriod scales such an amount to a longer period.
 */
#include "dovran/picture/GasLossFormula.h"

#include "dovran/base/units/UnitsSystem.h"

namespace Orlune {
namespace GasLossFormula {

double runningHoursPerMinute(double runningTime, int calcPeriod)
{
    return UnitsSystem::convertRatePeriod(UnitsSystem::TimeMinute, UnitsSystem::TimeUnits(calcPeriod), runningTime);
}

double deliveryLitresPerMinute(double delivery, int leakingUnit)
{
    return delivery * UnitsSystem::litresPerFlowUnit(leakingUnit);
}

double pressureMPa(double pressure, int pressureUnit)
{
    return UnitsSystem::convertPressure(UnitsSystem::PressureMPa, UnitsSystem::PressureUnit(pressureUnit), pressure);
}

double pricePerLitre(double price, int leakingUnit) { return UnitsSystem::pricePerLitre(price, leakingUnit); }

double moneyLoss(const GasLossSettings &s, double rate, double electricityPrice, double systemPowerRatio)
{
    const double t = runningHoursPerMinute(s.runningTime, s.calcPeriod);
    switch (s.formula) {
    case 0:
        return rate / 1000 * (systemPowerRatio * 0.001) * t * electricityPrice;
    case 1: {
        const double q = deliveryLitresPerMinute(s.compressorDelivery, s.leakingUnit);
        // The leak's share of the delivery is charged with the same share of the power. For price
        // 0.5, t 0.01, power 100, rate 2000 sccm (2 L/min) and q 100 the loss is 0.01 per minute.
        return q == 0 ? 0.0 : s.electricPrice * t * s.powerConsumption * rate / 1000 / q;
    }
    case 2: {
        const double p = pressureMPa(s.compressorPressure, s.pressureUnit);
        const double m = s.motorEfficiency;
        // MPa times L/min divided by 60 is kW, and the efficiency is a percentage: 90 makes the
        // divisor 54.
        return m == 0 ? 0.0 : s.electricPrice * t * rate / 1000 * p / (m / 100 * 60);
    }
    default:
        return 0;
    }
}

// Formulas 1 and 2 multiply in another order than moneyLoss, so merging the two functions could
// change the last bits.
double co2Loss(const GasLossSettings &s, double rate, double systemPowerRatio)
{
    const double t = runningHoursPerMinute(s.runningTime, s.calcPeriod);
    const double k = s.co2Factor;
    switch (s.formula) {
    case 0:
        return rate / 1000 * (systemPowerRatio * 0.001) * t * k;
    case 1: {
        const double q = deliveryLitresPerMinute(s.compressorDelivery, s.leakingUnit);
        return q == 0 ? 0.0 : k * (s.powerConsumption * t * rate / 1000 / q);
    }
    case 2: {
        const double p = pressureMPa(s.compressorPressure, s.pressureUnit);
        const double m = s.motorEfficiency;
        return m == 0 ? 0.0 : k * (p * t * rate / 1000) / (m / 100 * 60);
    }
    default:
        return 0;
    }
}

double lossPerPeriod(double amountPerMinute, double price, int calcPeriod)
{
    using namespace UnitsSystem;
    // An amount of 0.02 at price 1 gives 1.2 per hour and 28.8 per day.
    const double x = amountPerMinute * price;
    switch (calcPeriod) {
    case TimeYear: return x * kMinutesPerHour * kHoursPerDay * kDaysPerYear;
    case TimeMonth: return x * kMinutesPerHour * kHoursPerDay * kDaysPerMonth;
    case TimeDay: return x * kMinutesPerHour * kHoursPerDay;
    case TimeHour: return x * kMinutesPerHour;
    case TimeMinute: return x;
    default: return 0;
    }
}

} // namespace GasLossFormula
} // namespace Orlune
