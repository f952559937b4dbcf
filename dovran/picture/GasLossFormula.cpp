#include "dovran/picture/GasLossFormula.h"

namespace Orlune {
namespace GasLossFormula {

namespace {
const double litresPerCubicFoot = 28.316846592;
}

double runningHoursPerMinute(double runningTime, int calcPeriod)
{
    switch (calcPeriod) {
    case 0: return runningTime / 365 / 24 / 60;
    case 1: return runningTime / 30 / 24 / 60;
    case 2: return runningTime / 24 / 60;
    case 3: return runningTime / 60;
    case 5: return runningTime * 60;
    case 6: return runningTime * 1000 * 60;
    default: return runningTime;
    }
}

double deliveryLitresPerMinute(double delivery, int leakingUnit)
{
    switch (leakingUnit) {
    case 1: return delivery * litresPerCubicFoot;
    case 2: return delivery * 1000;
    case 3: return delivery * 0.001;
    default: return delivery;
    }
}

double pressureMPa(double pressure, int pressureUnit)
{
    switch (pressureUnit) {
    case 1: return pressure * 0.1;
    case 2: return pressure * 0.001;
    case 4: return pressure * 0.000249;
    case 5: return pressure * 0.006895;
    default: return pressure;
    }
}

double pricePerLitre(double price, int leakingUnit)
{
    switch (leakingUnit) {
    case 1: return price / litresPerCubicFoot;
    case 2: return price / 1000;
    default: return price;
    }
}

double moneyLoss(const GasLossSettings &s, double rate, double electricityPrice, double systemPowerRatio)
{
    const double t = runningHoursPerMinute(s.runningTime, s.calcPeriod);
    switch (s.formula) {
    case 0:
        return rate / 1000 * (systemPowerRatio * 0.001) * t * electricityPrice;
    case 1: {
        const double q = deliveryLitresPerMinute(s.compressorDelivery, s.leakingUnit);
        return q == 0 ? 0.0 : s.electricPrice * t * s.powerConsumption * rate / 1000 / q;
    }
    case 2: {
        const double p = pressureMPa(s.compressorPressure, s.pressureUnit);
        const double m = s.motorEfficiency;
        return m == 0 ? 0.0 : s.electricPrice * t * rate / 1000 * p / (m / 100 * 60);
    }
    default:
        return 0;
    }
}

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
    const double x = amountPerMinute * price;
    switch (calcPeriod) {
    case 0: return x * 60 * 24 * 365;
    case 1: return x * 60 * 24 * 30;
    case 2: return x * 60 * 24;
    case 3: return x * 60;
    case 4: return x;
    default: return 0;
    }
}

} // namespace GasLossFormula
} // namespace Orlune
