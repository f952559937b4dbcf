/*
 * Converts pressures, flows, rates per period and lengths between units, names the units and
 * supplies the ranges that inputs accept. Callers pass the unit or period in, and the functions
 * share only constant tables, so calls may come in any order. The pressure and period conversions
 * check their arguments before indexing a table. Unknown units raise no error: depending on the
 * function, the value comes back unchanged, the unit counts as the base one, or the result is an
 * empty name, a zero or a fallback range.
 */
#include "dovran/base/units/UnitsSystem.h"

#include <cmath>
#include <cstdint>
#include <numeric>

namespace UnitsSystem {
namespace {

const QMap<int, QString> &pressureNames()
{
    // Built once, at the first call; later calls return a reference to the same map.
    static const QMap<int, QString> names{
        {PressureBar, QStringLiteral("bar")},     {PressureKPa, QStringLiteral("kPa")},
        {PressureMPa, QStringLiteral("MPa")},     {PressureInH2O, QStringLiteral("inH2O")},
        {PressurePsi, QStringLiteral("psi")},
    };
    return names;
}

// Flow unit 3 has no entry, so its name is empty and a chooser filled from this table does not
// offer it.
const QMap<int, QString> &leakingNames()
{
    static const QMap<int, QString> names{
        {LeakingLitrePerMinute, QStringLiteral("L/min")},
        {LeakingCFM, QStringLiteral("CFM")},
        {LeakingCubicMetrePerMinute, QString::fromUtf8("m\u00b3/min")},
    };
    return names;
}

// Relies on the enumerators running from 1 to 5 without a gap; convertPressure needs this check
// before it indexes its table.
bool isPressureUnit(int unit) { return unit >= PressureBar && unit <= PressurePsi; }

// Rounds base * 10^decimals to the nearest integer (halves away from zero) and scales back.
double roundToDecimals(double base, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // With 3 decimals, 3531.431357482137 becomes 3531431.357..., rounds to 3531431 and scales back
    // to 3531.431.
    return std::round(scale * base) / scale;
}

// Range whose minimum is one step of the last decimal.
InputRange oneStepRange(int decimals, double baseMaximum)
{
    // Three decimals give a minimum of 0.001, so zero lies outside the range.
    const double step = 1.0 / std::pow(10.0, decimals);
    return {roundToDecimals(step, decimals), roundToDecimals(baseMaximum, decimals)};
}

// Unlike oneStepRange, this accepts zero as an input.
InputRange fromZeroRange(int decimals, double baseMaximum)
{
    return {roundToDecimals(0.0, decimals), roundToDecimals(baseMaximum, decimals)};
}

// Length of each period in milliseconds: the common unit that makes every factor an exact ratio.
constexpr std::int64_t kMinuteMilliseconds = 60LL * 1000;
// Indexed by the TimeUnits value, so the rows must keep the order of that enumeration. The
// products need 64 bits: a year is 31,536,000,000 ms.
constexpr std::int64_t kPeriodMilliseconds[] = {
    kMinuteMilliseconds * kMinutesPerHour * kHoursPerDay * kDaysPerYear,  // year
    kMinuteMilliseconds * kMinutesPerHour * kHoursPerDay * kDaysPerMonth, // month
    kMinuteMilliseconds * kMinutesPerHour * kHoursPerDay,                 // day
    kMinuteMilliseconds * kMinutesPerHour,                                // hour
    kMinuteMilliseconds,                                                  // minute
    1000,                                                                 // second
    1,                                                                    // millisecond
};

bool isPeriod(int period) { return period >= TimeYear && period <= TimeMillisecond; }

} // namespace

// QMap::value gives an empty text for a missing key and inserts nothing into the shared table.
QString pressureUnitName(PressureUnit unit) { return pressureNames().value(unit); }

QString leakingUnitName(LeakingUnit unit) { return leakingNames().value(unit); }

QMap<int, QString> pressureUnitMap() { return pressureNames(); }

QMap<int, QString> leakingUnitMap() { return leakingNames(); }

QString specificPowerUnitText(LeakingUnit unit)
{
    switch (unit) {
    case LeakingLitrePerMinute:
    case LeakingCubicMetrePerMinute:
        // These unit names contain a slash themselves, so the parentheses keep the whole name in
        // the denominator.
        return QStringLiteral("kW/(") + leakingUnitName(unit) + QLatin1Char(')');
    case LeakingCFM:
        return QStringLiteral("kW/") + leakingUnitName(unit);
    }
    // Reached by a number cast to LeakingUnit that matches no enumerator, such as 3.
    return QString();
}

double convertPressure(PressureUnit target, PressureUnit source, double value)
{
    // Equal units return before any arithmetic, so the value keeps every bit; the range checks
    // keep the table index within 0..4.
    if (target == source || !isPressureUnit(target) || !isPressureUnit(source))
        return value;
    // kFactor[target - 1][source - 1]; the kPa-from-psi entry is a divisor (see below).
    static constexpr double kFactor[5][5] = {
        {1, 0.01, 10, 0.002488, 0.068948},
        {100, 1, 1000, 0.248756, 0.145},
        {0.1, 0.001, 1, 0.000249, 0.006895},
        {402, 4.02, 4020, 1, 27.72413},
        {14.5, 0.145, 145, 0.03607, 1},
    };
    // Rows are targets and columns are sources: 2 bar to psi reads kFactor[4][0] = 14.5 and gives
    // 29.
    const double factor = kFactor[target - 1][source - 1];
    // Dividing matters here: 14.5 psi / 0.145 is 100 kPa, while multiplying would give about 2.1.
    if (target == PressureKPa && source == PressurePsi)
        return value / factor;
    return value * factor;
}

double convertLeakingFlow(LeakingUnit target, LeakingUnit source, double value)
{
    // Litres per minute in one unit; 0 marks an unknown unit, which the check below catches before
    // it could become a divisor.
    const auto litres = [](LeakingUnit unit) {
        switch (unit) {
        case LeakingLitrePerMinute: return 1.0;
        case LeakingCFM: return kLitresPerCubicFoot;
        case LeakingCubicMetrePerMinute: return kLitresPerCubicMetre;
        }
        return 0.0;
    };
    if (target == source || litres(target) == 0 || litres(source) == 0)
        return value;
    // Goes through litres: 10 CFM to m³/min is 10 * 28.316846592 / 1000, about 0.283.
    return value * litres(source) / litres(target);
}

double convertRatePeriod(TimeUnits target, TimeUnits source, double amountPerSource)
{
    if (target == source || !isPeriod(target) || !isPeriod(source))
        return amountPerSource;
    // The pairs that stored values and peers have always been converted with keep their factors
    // and their order of operations, so that a converted value stays the same to the last bit.
    const double v = amountPerSource;
    // Both periods are at most 6, so target * 10 + source is unique for each pair: minute from
    // year is 40, year from month is 1.
    switch (target * 10 + source) {
    case TimeYear * 10 + TimeMonth: return v * 12.166666666666666;
    case TimeYear * 10 + TimeDay: return v * kDaysPerYear;
    case TimeMonth * 10 + TimeYear: return v * 0.0821917808219178;
    case TimeMonth * 10 + TimeDay: return v * kDaysPerMonth;
    case TimeDay * 10 + TimeYear: return v * 0.0027397260273972603;
    case TimeDay * 10 + TimeMonth: return v * 0.03333333333333333;
    case TimeMinute * 10 + TimeYear: return v / kDaysPerYear / kHoursPerDay / kMinutesPerHour;
    case TimeMinute * 10 + TimeMonth: return v / kDaysPerMonth / kHoursPerDay / kMinutesPerHour;
    case TimeMinute * 10 + TimeDay: return v / kHoursPerDay / kMinutesPerHour;
    case TimeMinute * 10 + TimeHour: return v / kMinutesPerHour;
    case TimeMinute * 10 + TimeSecond: return v * 60;
    case TimeMinute * 10 + TimeMillisecond: return v * 1000 * 60;
    default: break;
    }
    // amount per target = amount per source * (target length / source length), as a reduced
    // fraction so that the common pure divisions (per year -> per minute) round only once.
    const std::int64_t targetMs = kPeriodMilliseconds[target];
    const std::int64_t sourceMs = kPeriodMilliseconds[source];
    // For hour from year, 3,600,000 and 31,536,000,000 ms reduce to 1 and 8760, so the amount is
    // divided by 8760; year from hour gives 8760 and 1, and multiplies.
    const std::int64_t common = std::gcd(targetMs, sourceMs);
    const double numerator = double(targetMs / common);
    const double denominator = double(sourceMs / common);
    if (numerator == 1)
        return amountPerSource / denominator;
    if (denominator == 1)
        return amountPerSource * numerator;
    return amountPerSource * numerator / denominator;
}

double pricePerLitre(double price, int leakingUnit)
{
    // Target and source are swapped because a price is per volume: 1000 per cubic metre becomes
    // 1000 * 1 / 1000 = 1 per litre.
    return convertLeakingFlow(LeakingUnit(leakingUnit), LeakingLitrePerMinute, price);
}

double litresPerFlowUnit(int leakingUnit)
{
    switch (leakingUnit) {
    case LeakingCFM: return kLitresPerCubicFoot;
    case LeakingCubicMetrePerMinute: return kLitresPerCubicMetre;
    case LeakingMillilitrePerMinute: return kLitresPerMillilitre;
    default: return 1;
    }
}

// Uses a constant for each unit instead of inverting millilitresPerFlowUnit, so a round trip need
// not restore the last digits.
double flowUnitsPerMillilitre(int leakingUnit)
{
    switch (leakingUnit) {
    case LeakingCFM: return kCubicFeetPerMillilitre;
    case LeakingCubicMetrePerMinute: return kCubicMetresPerMillilitre;
    case LeakingMillilitrePerMinute: return 1;
    default: return kLitresPerMillilitre;
    }
}

double millilitresPerFlowUnit(int leakingUnit)
{
    return litresPerFlowUnit(leakingUnit) * kMillilitresPerLitre;
}

// One metre becomes 3.28084 ft, which lengthToMetres turns into 1.000000032 m; writing converted
// values back repeatedly would let them drift.
double metresToLength(double metres, int lengthUnit)
{
    switch (lengthUnit) {
    case 1: return metres * kFeetPerMetre;
    case 2: return metres * kMillimetresPerMetre;
    default: return metres;
    }
}

double lengthToMetres(double value, int lengthUnit)
{
    switch (lengthUnit) {
    case 1: return value * kMetresPerFoot;
    case 2: return value * kMetresPerMillimetre;
    default: return value;
    }
}

// A caller that divides by the result must rule out 0 first.
int minutesPerPeriod(int period)
{
    switch (period) {
    case TimeYear: return kMinutesPerHour * kHoursPerDay * kDaysPerYear;
    case TimeMonth: return kMinutesPerHour * kHoursPerDay * kDaysPerMonth;
    case TimeDay: return kMinutesPerHour * kHoursPerDay;
    case TimeHour: return kMinutesPerHour;
    case TimeMinute: return 1;
    default: return 0;
    }
}

InputRange leakRateInputRange(LeakingUnit unit)
{
    // Switching on int allows a case for flow unit 3, which is no enumerator.
    switch (int(unit)) {
    case LeakingCFM:
        // All rows state the same limit of 99999 L/min: here 99999 / 28.316846592, rounded to
        // 3531.431. A change to one maximum must be carried to the others.
        return oneStepRange(3, 3531.431357482137);
    case LeakingCubicMetrePerMinute:
        return oneStepRange(4, 99.999);
    case LeakingMillilitrePerMinute:
        return oneStepRange(1, 99999000);
    default:
        return oneStepRange(1, 99999);
    }
}

// The maxima are 9990 bar in each unit by the factors of convertPressure: 9990 * 402 = 4015980
// inH2O and 9990 * 14.5 = 144855 psi. MPa takes the default row, 999.
InputRange pressureInputRange(PressureUnit unit)
{
    switch (unit) {
    case PressureBar:
        return fromZeroRange(1, 9990);
    case PressureKPa:
        return fromZeroRange(1, 999000);
    case PressureInH2O:
        return fromZeroRange(1, 4015980);
    case PressurePsi:
        return fromZeroRange(1, 144855);
    default:
        return fromZeroRange(1, 999);
    }
}

// Flow is in the denominator, so the limit grows with the flow unit: 9999999 per L/min is 1000
// times that per m³/min.
InputRange specificPowerInputRange(LeakingUnit unit)
{
    switch (unit) {
    case LeakingCFM:
        return fromZeroRange(4, 283168437.6031534);
    case LeakingCubicMetrePerMinute:
        return fromZeroRange(4, 9999999000.0);
    default:
        return fromZeroRange(4, 9999999);
    }
}

// The limits are the hours in the period: 720 for a month, 24 for a day, and 8760 for a year or
// any other period.
InputRange runningTimeInputRange(TimeUnits period)
{
    switch (period) {
    case TimeMonth:
        return {0, 30 * 24};
    case TimeDay:
        return {0, 24};
    default:
        return {0, 365 * 24};
    }
}

} // namespace UnitsSystem
