#pragma once

#include <QMap>
#include <QString>
#include <utility>

// Unit enumerations shared by the settings and the gas-loss calculations. The numeric values are
// what the settings store holds, so they never change.
namespace UnitsSystem {

// Settings key "kPressureUnit".
enum PressureUnit : int {
    PressureBar = 1,
    PressureKPa = 2,
    PressureMPa = 3,
    PressureInH2O = 4,
    PressurePsi = 5,
};

// Settings key "leakingUnit": the flow unit of leak rates; volume and specific-power units follow
// it. The flow input range also knows a value 3 (1000 times the litre range) that has no name.
enum LeakingUnit : int {
    LeakingLitrePerMinute = 0,
    LeakingCFM = 1,
    LeakingCubicMetrePerMinute = 2,
};

// Settings key "CalcPeriod": the period over which losses are stated. The user chooses among the
// first three; the others appear in conversions only.
enum TimeUnits : int {
    TimeYear = 0,
    TimeMonth = 1,
    TimeDay = 2,
    TimeHour = 3,
    TimeMinute = 4,
    TimeSecond = 5,
    TimeMillisecond = 6,
};

// Every conversion factor of the workstation, one constant each; every conversion goes through
// this module. The international foot is 0.3048 m exactly and a litre 1 dm³, so a cubic foot is
// 28.316846592 L. Where the workstation rounds a factor (3.28084 feet per metre, the cubic feet per
// millilitre), the rounded value is kept: shown and stored values depend on it to the last digit.
constexpr double kMetresPerFoot = 0.3048;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kMillimetresPerMetre = 1000;
constexpr double kMetresPerMillimetre = 0.001;
constexpr double kLitresPerCubicFoot = 28.316846592;
constexpr double kLitresPerCubicMetre = 1000;
constexpr double kMillilitresPerLitre = 1000;
constexpr double kLitresPerMillilitre = 0.001;
constexpr double kCubicFeetPerMillilitre = 3.531466672148859e-05;
constexpr double kCubicMetresPerMillilitre = 1e-06;
constexpr int kMinutesPerHour = 60;
constexpr int kHoursPerDay = 24;
constexpr int kDaysPerMonth = 30;
constexpr int kDaysPerYear = 365;

// The flow unit 3 of "leakingUnit": millilitres per minute (sccm), without a name.
constexpr int LeakingMillilitrePerMinute = 3;

// Inclusive (minimum, maximum) that a settings page accepts.
using InputRange = std::pair<double, double>;

// Unit names; a value without a name gives an empty text.
QString pressureUnitName(PressureUnit unit);
QString leakingUnitName(LeakingUnit unit);

// Copies of the whole name tables, ordered by value (the unit choosers are filled from them).
QMap<int, QString> pressureUnitMap();
QMap<int, QString> leakingUnitMap();

// "kW/(L/min)", "kW/CFM", "kW/(m³/min)"; empty for any other flow unit.
QString specificPowerUnitText(LeakingUnit unit);

// Converts a pressure between two units by the fixed factor table of the workstation (the factors
// are rounded constants, not derived from one another: 1 bar -> 402 inH2O, 402 inH2O -> 1.000176
// bar). Equal units, or any unit outside 1..5 on either side, return the value unchanged.
double convertPressure(PressureUnit target, PressureUnit source, double value);

// Converts a flow between leak-rate units (1 CFM = kLitresPerCubicFoot L/min, 1 m³/min = 1000 L/min). A
// quantity per volume unit (a price per litre, cubic foot or cubic metre) converts the other way:
// convertLeakingFlow(source, target, value). Equal units, or a unit outside 0..2 on either side,
// return the value unchanged.
double convertLeakingFlow(LeakingUnit target, LeakingUnit source, double value);

// Converts an amount per source period into an amount per target period, counting a year as 365
// days and a month as 30 days. Among year, month and day, and from every period to minutes, the
// fixed factors of the workstation apply in their order (year <- month x 12.166666666666666,
// month <- year x 0.0821917808219178, minute <- year / 365 / 24 / 60, ...), bit for bit; every
// other pair converts as an exact ratio of the two lengths. A period outside 0..6 on either side
// returns the amount unchanged.
double convertRatePeriod(TimeUnits target, TimeUnits source, double amountPerSource);

// A canned-gas price per volume unit of "leakingUnit" (litre, cubic foot, cubic metre) as a price
// per litre; any other unit leaves it.
double pricePerLitre(double price, int leakingUnit);

// Litres per minute in one of the flow unit of "leakingUnit": 0 (and any unknown unit) 1, 1 CFM,
// 2 m³/min, 3 mL/min.
double litresPerFlowUnit(int leakingUnit);

// Leak rates are kept in millilitres per minute (sccm) and shown in the flow unit of
// "leakingUnit": the factor from sccm to the unit and back (0, and any unknown unit, is L/min).
double flowUnitsPerMillilitre(int leakingUnit);
double millilitresPerFlowUnit(int leakingUnit);

// Distances are kept in metres and shown in the unit of "LengthUnit": 0 (and any unknown unit)
// metre, 1 foot, 2 millimetre. The two directions use their own factors (3.28084 and 0.3048).
double metresToLength(double metres, int lengthUnit);
double lengthToMetres(double value, int lengthUnit);

// Whole minutes in a calculation period (year 525600, month 43200, day 1440, hour 60, minute 1);
// 0 for second, millisecond and unknown periods, over which no loss is stated.
int minutesPerPeriod(int period);

// Input ranges of the compressed-air parameters by unit (any unit value is accepted; unknown ones
// take the documented fallback row).
InputRange leakRateInputRange(LeakingUnit unit);
InputRange pressureInputRange(PressureUnit unit);
InputRange specificPowerInputRange(LeakingUnit unit);
InputRange runningTimeInputRange(TimeUnits period);

} // namespace UnitsSystem
