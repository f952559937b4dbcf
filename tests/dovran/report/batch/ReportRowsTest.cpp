/*
 * Checks the texts a batch report puts into its rows: leak amounts, pressures, prices,
 * compressed-air parameters and the cover table. Leak amounts and pressures take their unit as an
 * argument, while the compressed-air rows read units and prices from the stored settings, so a
 * test writes those before it calls the function under test. The fixture resets the common
 * settings and installs the English catalogue, which is why the expected texts are plain English
 * literals.
 */
#include "ReportSnapshotBuilder.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/report/batch/BatchReportTexts.h"
#include "dovran/report/batch/CompressedAirRows.h"
#include "dovran/report/batch/LeakReportUnits.h"
#include "dovran/base/text/LossTexts.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace Orlune;
namespace keys = Orlune::SettingKeys;

using batchtest::names;
using batchtest::valueOf;
using ReportRows = batchtest::ReportTextTest;

TEST_F(ReportRows, LeakAmountsShowInTheSettingsUnitAndTheLevelFollowsTheShownRounding)
{
    const LeakLevelTable table = parseLeakLevelTable(defaultLeakLevelText());
    struct Case
    {
        int unit;
        double sccm;
        const char *text;
        int level;
    };
    // The rate is rounded to the unit's decimals first, and the level is looked up from the
    // rounded figure. So 1049 sccm prints as 1.0 L/min, counts as 1000 sccm and stays in level 1,
    // while 4350 prints as 4.4 and counts as 4400.
    const Case cases[] = {
        {0, 1234, "1.2 L/min", 2},      // the level of 1200 sccm
        {0, 1049, "1.0 L/min", 1},      // 1049 sccm alone would be level 2
        {0, 4349.6, "4.3 L/min", 4},    // 4300: level 4 of (4000, 6000]
        {0, 4350, "4.4 L/min", 4},
        {1, 1234, "0.044 CFM", 2},      // 0.044 CFM is 1245.9 sccm
        {1, 991.1, "0.035 CFM", 1},     // 991.09 sccm
        {2, 1234, "0.0012 m\u00b3/min", 2},
        {2, 1049, "0.0010 m\u00b3/min", 1},
        {3, 1234, "1,234.0 ", 2},
        {7, 1234, "1.2 ", 2},           // an unknown unit counts as L/min, without a name
        {0, 0, "0.0 L/min", 0},         // nothing above the first level's minimum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("unit " + std::to_string(c.unit) + " rate " + std::to_string(c.sccm));
        EXPECT_EQ(leakAmountText(c.sccm, c.unit), QString::fromUtf8(c.text));
        EXPECT_EQ(shownLeakLevel(c.sccm, c.unit, table), c.level);
    }
    EXPECT_EQ(LeakAmountDisplay::of(1).decimals, 3);
    EXPECT_EQ(LeakAmountDisplay::of(2).decimals, 4);
}

TEST_F(ReportRows, PressureShowsInTheSettingsUnit)
{
    // The input is 600 kPa: divided by 100 for bar, by 1000 for MPa, and times 4.02 for inH2O,
    // which gives 2,412.0. Unit 0 keeps the figure and has no name, so the text ends in the
    // separating space.
    const std::pair<int, const char *> cases[] = {{1, "6.0 bar"}, {5, "87.0 psi"}, {3, "0.6 MPa"},
                                                  {4, "2,412.0 inH2O"}, {2, "600.0 kPa"}, {0, "600.0 "}};
    for (const auto &[unit, text] : cases)
        EXPECT_EQ(reportPressureText(600, unit), QString::fromUtf8(text)) << unit;
}

TEST_F(ReportRows, CompressedAirParameterRowsByIndex)
{
    InternationalSetting s;
    // Running hours lose their fraction, so 7.9 shows as 7, while the motor efficiency of 93.6 is
    // rounded to 94.
    s.setValue(keys::kRunningTime, 7.9);
    s.setValue(keys::kElectricPrice, 0.125);
    s.setValue(keys::kSystemPowerRatio, 6.5);
    s.setValue(keys::kPowerConsumption, 55.25);
    // This moves the compressor delivery to CFM; the specific power does not follow it.
    s.setValue(keys::kLeakingUnit, 1);
    s.setValue(keys::kAirCompressorsDisc, 0.1234);
    s.setValue(keys::kAirCompressorsPressure, 7.25);
    s.setValue(keys::kAirCompressorMotor, 93.6);
    s.setValue(keys::kCarbonDioxideDischarge, 0.781);
    // Indices 1, 9 and -1 stand for no row and give an empty pair.
    const std::pair<int, TextPair> cases[] = {
        {0, {"Running time", "7 h/year"}},
        {1, {}},
        {2, {"Electricity price", "0.125 EUR/kWh"}},
        {3, {"Specific power", QString::fromUtf8("6.5000 kW/(m\u00b3/min)")}}, // always per m³/min
        {4, {"Power consumption", "55.3 kW"}},
        {5, {"Compressor delivery", "0.123 CFM"}},
        {6, {"Compressor pressure", "7.3 bar"}},
        {7, {"Motor efficiency", "94 %"}},
        {8, {"CO2 per kWh", "0.78 kg/kWh"}},
        {9, {}},
        {-1, {}},
    };
    for (const auto &[index, row] : cases)
        EXPECT_EQ(CompressedAirRows::compressedAirParameterRow(index), row) << index;
}

// Prices are kept with eight decimals; a person reads 250.00, not 250.00000000, and a price with
// more digits keeps them. The rounding to eight decimals, not the binary value, decides which
// zeros trail (0.1 + 0.2).
TEST_F(ReportRows, PricesShowTheDigitsTheyHaveWithAtLeastTwoDecimals)
{
    // At eight decimals 0.1 + 0.2 is 0.30000000 and 0.000000004 is 0.00000000; trailing zeros then
    // go until two decimals are left, which gives 0.30 and 0.00.
    const std::pair<double, const char *> cases[] = {
        {250, "250.00"},           {0, "0.00"},           {0.25, "0.25"},
        {0.125, "0.125"},          {0.0812, "0.0812"},    {1.23456789, "1.23456789"},
        {0.123456789, "0.12345679"}, {1234.5, "1,234.50"}, {0.1 + 0.2, "0.30"},
        {0.000000004, "0.00"},     {-2.5, "-2.50"},
    };
    for (const auto &[price, text] : cases)
        EXPECT_EQ(priceText(price), text) << price;
}

TEST_F(ReportRows, CompressedAirRowsFollowTheFormula)
{
    InternationalSetting s;
    // The settings' price and the picture's differ, so the price text tells which of them a
    // formula used: formula 0 shows the picture's 0.75, formulas 1 and 2 the 0.20 set here.
    s.setValue(keys::kElectricPrice, 0.2);
    ReportPictureSnapshot picture = batchtest::gasLeak("a", 1000, 1, 1);
    picture.electricPrice = 0.75; // its own price
    picture.systemPowerRatio = 5;
    struct Case
    {
        int formula;
        QStringList rows;
        const char *price;
    };
    const Case cases[] = {
        {0, {"Electricity price", "Specific power", "Running time", "CO2 per kWh"}, "0.75 EUR/kWh"},
        {1, {"Running time", "Power consumption", "Electricity price", "CO2 per kWh", "Compressor delivery"},
         "0.20 EUR/kWh"},
        {2, {"Running time", "Compressor pressure", "Electricity price", "CO2 per kWh", "Motor efficiency"},
         "0.20 EUR/kWh"},
        {3, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula);
        s.setValue(keys::kCompressedAirFormula, c.formula);
        TextPairs rows;
        CompressedAirRows::appendCompressedAirRows(rows, &picture);
        EXPECT_EQ(names(rows), c.rows);
        // Formula 3 yields no rows, so its null price is never compared.
        for (const TextPair &row : rows)
            if (row.first == "Electricity price") {
                EXPECT_EQ(row.second, c.price);
            }
    }
    s.setValue(keys::kCompressedAirFormula, 0);
    // Without a picture, formula 0 leaves out the electricity price and the specific power and
    // keeps the other two rows.
    TextPairs withoutPicture;
    CompressedAirRows::appendCompressedAirRows(withoutPicture, nullptr);
    EXPECT_EQ(names(withoutPicture), QStringList({"Running time", "CO2 per kWh"}));
}

TEST_F(ReportRows, TheCoverTableHasSevenRowsWithTheReportDate)
{
    // One-digit hour, minute and second show that the time is padded with zeros.
    const QDateTime when(QDate(2026, 12, 17), QTime(8, 5, 9));
    const AudioReportInfo info = BatchReportTexts::initialReportInfo(1, when);
    EXPECT_EQ(info.title, "Gas leak report");
    EXPECT_EQ(BatchReportTexts::reportTitle(0), "Partial discharge report");
    // A report type that is not known falls back to the partial-discharge title.
    EXPECT_EQ(BatchReportTexts::reportTitle(7), "Partial discharge report");
    ASSERT_EQ(info.coverRows.size(), 7u);
    EXPECT_EQ(info.coverRows[1], TextPair("Report date", "2026-12-17 08:05:09"));
    // Row 1 is the date; the other six start without a value.
    for (std::size_t i = 0; i < info.coverRows.size(); ++i)
        EXPECT_EQ(info.coverRows[i].second.isEmpty(), i != 1) << i;
    EXPECT_EQ(info.statisticsTitle, "Statistics");
    EXPECT_TRUE(info.disclaimer.startsWith("Disclaimer: The amount of gas leakage"));
    EXPECT_TRUE(info.pictures.empty());
    EXPECT_TRUE(info.statisticsRows.empty());
}
