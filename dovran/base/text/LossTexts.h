#pragma once

#include <QList>
#include <QString>

namespace Orlune {

// An amount per minute as an amount per the current "CalcPeriod" (year of 365 days, month of
// 30 days, day, hour, minute); 0 for any other period.
double perMinuteToCalcPeriod(double amountPerMinute);

// "<amount per period, 1 decimal> <currency symbol>/<period name>" for a money amount per minute,
// with the current currency and period.
QString costPerPeriodText(double moneyPerMinute);

// "h/<period name>" and "kg/<period name>" for the current "CalcPeriod", the unit symbols in the
// interface's language (千克 in Chinese). Every surface that writes a mass per period takes it here.
QString hoursPerPeriodUnitText();
QString kilogramsPerPeriodUnitText();
// The one mass sign ("kg" in the interface's language) of every CO2 figure.
QString kilogramUnitText();

// A unit price as a person reads one: the default locale's fixed notation with at least two
// decimals and at most eight, trailing zeros beyond the second dropped (250 -> "250.00",
// 0.0812 -> "0.0812"). Prices are kept with eight decimals; padding them all to eight read as
// a fault.
QString priceText(double price);
// "<amount per period, 1 decimal> <kilogramsPerPeriodUnitText>" for a CO2 mass in kg per minute.
QString carbonDioxidePerPeriodText(double kilogramsPerMinute);

// Parameter rows of the compressed-air settings page, in display order, that a formula
// ("compressedAirFormula") uses: 0 runningTime, 1 a row without a stored value, 2 electricPrice,
// 3 systemPowerRatio, 4 powerConsumption, 5 airCompressorsDisc, 6 airCompressorsPressure,
// 7 airCompressorMotor, 8 carbonDioxideDischarge. Unknown formulas use none.
QList<int> compressedAirFormulaRows(int formula);

} // namespace Orlune
