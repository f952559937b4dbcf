/*
 * Builds the texts for money, CO2 mass and hours per period, and for unit prices. Amounts come in
 * per minute, are scaled by perMinuteToCalcPeriod and then joined with a unit text. The period is
 * read from the settings at each call, for the scaling and for the label alike, so both follow the
 * current choice.
 */
#include "dovran/base/text/LossTexts.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/base/units/UnitsSystem.h"

#include <QCoreApplication>

namespace Orlune {

// With a period of one day, 2 per minute becomes 2 * 1440 = 2880.
double perMinuteToCalcPeriod(double amountPerMinute)
{
    // Whole minutes per period, multiplied in once so that the result is rounded only once.
    return amountPerMinute * UnitsSystem::minutesPerPeriod(InternationalSetting().calcPeriod());
}

QString costPerPeriodText(double moneyPerMinute)
{
    const QString amount = formatNumber(perMinuteToCalcPeriod(moneyPerMinute), 1);
    const QString symbol = InternationalSetting::currencySymbol(InternationalSetting().currencyUnit());
    const QString period = InternationalSetting::calcPeriodText(InternationalSetting().calcPeriod());
    return amount + QLatin1Char(' ') + symbol + QLatin1Char('/') + period;
}

static QString perPeriodUnitText(const QString &unit)
{
    return unit + QLatin1Char('/') + InternationalSetting::calcPeriodText(InternationalSetting().calcPeriod());
}

QString hoursPerPeriodUnitText()
{
    // The symbol is looked up in the context of InternationalSetting, so its translation must be
    // kept under that context.
    return perPeriodUnitText(QCoreApplication::translate("Orlune::InternationalSetting", "h"));
}

QString kilogramUnitText() { return QCoreApplication::translate("Orlune::InternationalSetting", "kg"); }

QString kilogramsPerPeriodUnitText() { return perPeriodUnitText(kilogramUnitText()); }

QString priceText(double price)
{
    constexpr int kStoredDecimals = 8;
    constexpr int kLeastDecimals = 2;
    int decimals = kStoredDecimals;
    // The rounding to the stored decimals decides which zeros trail, not the binary value.
    const QString full = QString::number(price, 'f', kStoredDecimals);
    // The index points at the last decimal still kept. For 0.0812 the text is "0.08120000": four
    // zeros are dropped and the '2' stops the loop at 4 decimals. For 250 the lower limit stops it
    // at 2.
    while (decimals > kLeastDecimals && full.at(full.size() - 1 - (kStoredDecimals - decimals)) == QLatin1Char('0'))
        --decimals;
    // Formats the price again, since the trimmed text does not follow the default locale.
    return formatNumber(price, decimals);
}

QString carbonDioxidePerPeriodText(double kilogramsPerMinute)
{
    return formatNumber(perMinuteToCalcPeriod(kilogramsPerMinute), 1) + QLatin1Char(' ') + kilogramsPerPeriodUnitText();
}

QList<int> compressedAirFormulaRows(int formula)
{
    // The list order is the display order, so formula 0 shows systemPowerRatio (3) before
    // electricPrice (2).
    switch (formula) {
    case 0:
        return {0, 1, 3, 2, 8};
    case 1:
        return {0, 1, 4, 2, 8, 5};
    case 2:
        return {0, 6, 1, 2, 8, 7};
    default:
        return {};
    }
}

} // namespace Orlune
