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

// Converts a flow between leak-rate units (1 CFM = 28.316846592 L/min, 1 m³/min = 1000 L/min). A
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

// Input ranges of the compressed-air parameters by unit (any unit value is accepted; unknown ones
// take the documented fallback row).
InputRange leakRateInputRange(LeakingUnit unit);
InputRange pressureInputRange(PressureUnit unit);
InputRange specificPowerInputRange(LeakingUnit unit);
InputRange runningTimeInputRange(TimeUnits period);

} // namespace UnitsSystem
