/*
 * Makes the rows of each gas-leak page and sums the leaks per level for the summary page. The
 * constructor fixes the leak unit, the pressure unit and the level table for the batch; pageOf
 * only reads them, so pages can be made in parallel, while count changes the sums and must run for
 * one picture at a time. finish turns the sums into text once the pictures are counted. Pages and
 * sums both take the rate from reportLeakRate and the level from shownLeakLevel, so a leak has the
 * same level in both.
 */
#include "dovran/report/batch/LDReportStatistics.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/text/GasKindTexts.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/UnitTexts.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/report/batch/CompressedAirRows.h"
#include "dovran/report/batch/LeakReportUnits.h"
#include "dovran/report/batch/PictureReportRows.h"
#include "dovran/report/batch/ReportPictureSnapshot.h"

namespace Orlune {
namespace {

QString co2Text(double kgPerPeriod) { return formatNumber(kgPerPeriod, 1) + QLatin1Char(' ') + kilogramsPerPeriodUnitText(); }

} // namespace

LDReportStatistics::LDReportStatistics()
{
    const InternationalSetting settings;
    m_leakingUnit = settings.leakingUnit();
    m_pressureUnit = settings.pressureUnit();
    m_levelTable = loadLeakLevelTable();
    // Each level of the table gets an entry, even if no leak will fall into it; count adds only to
    // entries made here, so a leak whose level has none stays out of the sums.
    for (auto it = m_levelTable.cbegin(); it != m_levelTable.cend(); ++it)
        m_levels[it.key()] = LevelSums();
}

double LDReportStatistics::reportLeakRate(const ReportPictureSnapshot &picture)
{
    if (picture.cap.has(AudioOfflineCap::LeakModelPcmValid) && picture.leakModelCalibrated)
        return picture.gasLeak.modelLeakRate;
    return double(picture.gasLeak.leakRate);
}

TextPair LDReportStatistics::gasPriceRow(double price) const
{
    return {tr("Gas unit priceName"),
            priceText(price) + QLatin1Char(' ') +
                InternationalSetting::currencySymbol(InternationalSetting().currencyUnit()) + QLatin1Char('/') +
                leakVolumeUnitText()};
}

TextPairs LDReportStatistics::parameterRows(const ReportPictureSnapshot &picture) const
{
    TextPairs rows{{tr("Distance"), AudioPubicFunc::distanceText(picture.distance)}};
    // The pressure row needs only the LeakModelPcm capability, while reportLeakRate asks for
    // LeakModelPcmValid and the calibration, so a page can show a pressure beside the file's
    // integer rate.
    if (picture.cap.has(AudioOfflineCap::LeakModelPcm))
        rows.emplace_back(tr("PressureName"), reportPressureText(picture.pressure, m_pressureUnit));
    // A gas kind other than these two adds no price rows.
    if (picture.gasKind == CompressedAirGas)
        CompressedAirRows::appendCompressedAirRows(rows, &picture);
    else if (picture.gasKind == GasInTheCan)
        rows.push_back(gasPriceRow(picture.gasPrice));
    return rows;
}

AudioReportPictureInfo LDReportStatistics::addPicture(const ReportPictureSnapshot &picture, const QString &cacheFolder)
{
    AudioReportPictureInfo page = pageOf(picture, cacheFolder);
    count(picture, page);
    return page;
}

AudioReportPictureInfo LDReportStatistics::pageOf(const ReportPictureSnapshot &picture, const QString &cacheFolder) const
{
    const bool extended = picture.cap.has(AudioOfflineCap::ExtendedAcousticConfig);
    const double rate = reportLeakRate(picture);
    // Taken from the rate as it will be printed, so the level row and the amount row cannot
    // disagree; 0 means that no level takes it and shows as dashes.
    const int level = shownLeakLevel(rate, m_leakingUnit, m_levelTable);

    AudioReportPictureInfo info;
    PictureReportRows::fillShared(info, picture, cacheFolder);
    info.detailTitle = tr("Spill DetailName");
    info.detailRows = {
        {tr("LeakPatternsName"), gasKindText(picture.gasKind)},
        {tr("The gas leak levelName"), level == 0 ? QStringLiteral("--") : QString::number(level)},
        {tr("SpillageMsg1"), extended ? leakAmountText(rate, m_leakingUnit) : tr("Unknown")},
        PictureReportRows::highestEnergyRow(picture),
        {tr("The amount of money Name"), extended ? costPerPeriodText(picture.gasLeak.cost) : tr("Unknown")}};
    if (picture.gasKind == CompressedAirGas)
        info.detailRows.emplace_back(tr("CarbonDioxideEmissName"), co2Text(perMinuteToCalcPeriod(picture.gasLeak.co2)));
    info.parameterTitle = tr("Parameter");
    info.parameterRows = parameterRows(picture);
    return info;
}

void LDReportStatistics::count(const ReportPictureSnapshot &picture, const AudioReportPictureInfo &page)
{
    ++m_pictureCount;
    // Starts true and stays so only while each picture is canned gas; a single picture of another
    // kind turns it off for the whole batch.
    m_allGasInTheCan = m_allGasInTheCan && picture.gasKind == GasInTheCan;
    m_anyGasInTheCan = m_anyGasInTheCan || picture.gasKind == GasInTheCan;
    m_anyCompressedAir = m_anyCompressedAir || picture.gasKind == CompressedAirGas;
    const double rate = reportLeakRate(picture);
    const auto sums = m_levels.find(shownLeakLevel(rate, m_leakingUnit, m_levelTable));
    // A picture that fails one of these tests adds nothing to the sums, but it still counts in
    // m_pictureCount and the gas-kind flags, so a lone picture without a leak keeps its parameters
    // on the summary.
    if (picture.cap.has(AudioOfflineCap::ExtendedAcousticConfig) && rate > 0 && sums != m_levels.end()) {
        LevelSums &entry = sums->second;
        ++entry.count;
        entry.amount += rate;
        entry.cost += picture.gasLeak.cost;
        // CO2 is converted to the calculation period before it is added, whereas the cost is
        // summed as the picture holds it and goes through costPerPeriodText only in finish.
        entry.co2 += picture.gasKind != GasInTheCan ? perMinuteToCalcPeriod(picture.gasLeak.co2) : 0.0;
    }
    // Kept for a batch of one, whose summary repeats the rows of the picture's page instead of
    // reading prices from the settings.
    if (m_pictureCount == 1)
        m_singlePictureParameters = page.parameterRows;
}

void LDReportStatistics::finish(AudioReportInfo &info) const
{
    LevelSums total;
    info.levelRows.clear();
    // The map gives the levels in rising order. Two leaks at level 1 and one at level 3 make two
    // rows, with counts 2 and 1, and a total of 3; levels without leaks get no row.
    for (const auto &[level, sums] : m_levels) {
        if (sums.count == 0)
            continue;
        total.count += sums.count;
        total.amount += sums.amount;
        total.cost += sums.cost;
        total.co2 += sums.co2;
        LeakLevelReportRow row;
        row.costText = costPerPeriodText(sums.cost);
        row.amountText = leakAmountText(sums.amount, m_leakingUnit);
        row.count = sums.count;
        row.level = level;
        info.levelRows.push_back(row);
    }

    info.statisticsTitle = tr("FlashStatisticsName");
    info.statisticsRows = {{tr("LeaksName"), QString::number(total.count)},
                           {tr("SpillageMsg1"), leakAmountText(total.amount, m_leakingUnit)},
                           {tr("The amount of money Name"), costPerPeriodText(total.cost)}};
    // With no picture counted the flag is still true, so an empty batch has no CO2 row.
    if (!m_allGasInTheCan)
        info.statisticsRows.emplace_back(tr("CarbonDioxideEmissName"), co2Text(total.co2));

    info.costParameterTitle = tr("CostParametersName");
    if (m_pictureCount == 1) {
        info.costParameterRows = m_singlePictureParameters;
    } else {
        // Only the prices that the batch's figures used: the gas price for canned gas, the
        // formula's parameters for compressed air.
        info.costParameterRows.clear();
        if (m_anyGasInTheCan)
            info.costParameterRows.push_back(gasPriceRow(InternationalSetting().gasPrice()));
        if (m_anyCompressedAir)
            CompressedAirRows::appendSettingsRows(info.costParameterRows);
    }
    info.levelTableTitle = tr("LeaklevelDistributName");
    info.levelHeaders = {tr("The gas leak levelName"), tr("LeaksName"), tr("leakAmountName"),
                         tr("The amount of money Name")};
}

} // namespace Orlune
