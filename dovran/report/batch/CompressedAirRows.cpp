/*
 * Turns the compressed-air settings into label and value rows for leak reports.
 * compressedAirFormulaRows gives the row indexes of a formula, and compressedAirParameterRow
 * formats one index with its unit from a fresh read of the settings. The rows for one picture and
 * for a summary of several share this path; they differ in formula 0, where the picture's own
 * electricity price and power ratio replace those of the settings.
 */
#include "dovran/report/batch/CompressedAirRows.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/base/units/UnitsSystem.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

#include <cmath>

namespace Orlune {
namespace {

// The same 3, 4 and 1 decimals that LeakAmountDisplay::of gives these units, so a discharge reads
// like the leak amounts of the report; change both together.
int dischargeDecimals(int leakingUnit)
{
    switch (leakingUnit) {
    case UnitsSystem::LeakingCFM:
        return 3;
    case UnitsSystem::LeakingCubicMetrePerMinute:
        return 4;
    default:
        return 1;
    }
}

} // namespace

TextPair CompressedAirRows::electricPriceRow(double price)
{
    const QString symbol = InternationalSetting::currencySymbol(InternationalSetting().currencyUnit());
    return {tr("GymIsThePriceOfName"), priceText(price) + QLatin1Char(' ') + symbol + QStringLiteral("/kWh")};
}

TextPair CompressedAirRows::systemPowerRatioRow(double ratio)
{
    // The unit is the one for m³/min whatever the leakingUnit setting says, and the number is not
    // converted.
    return {tr("SystemaVersusPowerName"),
            formatNumber(ratio, 4) + QLatin1Char(' ') +
                UnitsSystem::specificPowerUnitText(UnitsSystem::LeakingCubicMetrePerMinute)};
}

TextPair CompressedAirRows::compressedAirParameterRow(int index)
{
    const InternationalSetting s;
    switch (index) {
    case 0: {
        // Part hours are cut off, not rounded: 7.9 shows as 7 h.
        const double hours = std::trunc(s.runningTime());
        return {tr("RunTime"), QString::number(hours, 'f', 0) + QStringLiteral(" h/") +
                                   InternationalSetting::calcPeriodText(s.calcPeriod())};
    }
    case 2:
        return electricPriceRow(s.electricPrice());
    case 3:
        return systemPowerRatioRow(s.systemPowerRatio());
    case 4:
        return {tr("PowerConsumptionOfName"), formatNumber(s.powerConsumption(), 1) + QStringLiteral(" kW")};
    case 5: {
        const int unit = s.leakingUnit();
        return {tr("AirCompressorsDiscName"),
                formatNumber(s.airCompressorsDisc(), dischargeDecimals(unit)) + QLatin1Char(' ') +
                    UnitsSystem::leakingUnitName(UnitsSystem::LeakingUnit(unit))};
    }
    case 6:
        return {tr("AirCompressorsPressureName"),
                formatNumber(s.airCompressorsPressure(), 1) + QLatin1Char(' ') +
                    UnitsSystem::pressureUnitName(UnitsSystem::PressureUnit(s.pressureUnit()))};
    case 7:
        return {tr("AirCompressorMotorName"), formatNumber(s.airCompressorMotor(), 0) + QStringLiteral(" %")};
    case 8:
        return {tr("UnitKWhCO2Name"), formatNumber(s.carbonDioxideDischarge(), 2) + QLatin1Char(' ') + kilogramUnitText() +
                                              QStringLiteral("/kWh")};
    default:
        return {};
    }
}

void CompressedAirRows::appendCompressedAirRows(TextPairs &rows, const ReportPictureSnapshot *picture)
{
    const int formula = InternationalSetting().compressedAirFormula();
    const QList<int> indexes = compressedAirFormulaRows(formula);
    const bool pictureRates = formula == 0;
    if (pictureRates && picture) {
        rows.push_back(electricPriceRow(picture->electricPrice));
        rows.push_back(systemPowerRatioRow(picture->systemPowerRatio));
    }
    for (int index : indexes) {
        // With formula 0 the price and the ratio come from the picture above, so the settings'
        // rows 2 and 3 are skipped; otherwise they would stand twice, perhaps with different
        // values.
        if (pictureRates && (index == 2 || index == 3))
            continue;
        // An index that has no row, such as 1, gives an empty pair, which must not become a blank
        // table row.
        TextPair row = compressedAirParameterRow(index);
        if (!row.second.isEmpty())
            rows.push_back(std::move(row));
    }
}

void CompressedAirRows::appendSettingsRows(TextPairs &rows)
{
    for (int index : compressedAirFormulaRows(InternationalSetting().compressedAirFormula())) {
        TextPair row = compressedAirParameterRow(index);
        if (!row.first.isEmpty())
            rows.push_back(std::move(row));
    }
}

} // namespace Orlune
