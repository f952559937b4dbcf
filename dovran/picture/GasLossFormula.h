#pragma once

namespace Orlune {

// The "international" settings that the gas-loss formulas read, gathered so that the formulas
// themselves are pure functions. Defaults are those of the settings reads.
struct GasLossSettings
{
    int formula = 0;                 // "compressedAirFormula": 0, 1 or 2
    double runningTime = 0;          // "runningTime": compressor hours per calculation period
    int calcPeriod = 0;              // "CalcPeriod": 0 year .. 6 millisecond
    double co2Factor = 0.78;         // "carbonDioxideDischarge": CO2 per kWh
    double electricPrice = 0;        // "electricPrice": per kWh
    double powerConsumption = 0;     // "powerConsumption": compressor power (formula 1)
    double compressorDelivery = 0.1; // "airCompressorsDisc": per minute, in "leakingUnit" volume
    int leakingUnit = 0;             // "leakingUnit": 0 L/min, 1 CFM, 2 m³/min, 3 (formula 1 only)
    double compressorPressure = 0;   // "airCompressorsPressure", in "kPressureUnit"
    int pressureUnit = 1;            // "kPressureUnit": 1 bar, 2 kPa, 3 MPa, 4 inH2O, 5 psi
    double motorEfficiency = 1;      // "airCompressorMotor": percent
};

// Gas-leak loss formulas. Rates are in sccm; money and CO2 come out per minute. The operations
// run left to right in the order the formulas are written, so that results match to the last bit.
namespace GasLossFormula {

// Running hours per minute of the calculation period: a power in kW times this is kWh per minute.
double runningHoursPerMinute(double runningTime, int calcPeriod);

// Compressor delivery converted to litres per minute.
double deliveryLitresPerMinute(double delivery, int leakingUnit);

// Compressor pressure converted to MPa.
double pressureMPa(double pressure, int pressureUnit);

// A canned-gas price per volume unit of "leakingUnit" converted to a price per litre.
double pricePerLitre(double price, int leakingUnit);

// Money lost per minute. Only formula 0 uses the two price arguments; formulas 1 and 2 take the
// electricity price of the settings. 0 for a zero delivery (1), a zero efficiency (2) or an
// unknown formula.
double moneyLoss(const GasLossSettings &settings, double rate, double electricityPrice, double systemPowerRatio);

// CO2 per minute, with the same cases as moneyLoss.
double co2Loss(const GasLossSettings &settings, double rate, double systemPowerRatio);

// An amount per minute times the price, scaled to the calculation period (year, month, day,
// hour, minute); 0 for second, millisecond and unknown periods.
double lossPerPeriod(double amountPerMinute, double price, int calcPeriod);

} // namespace GasLossFormula
} // namespace Orlune
