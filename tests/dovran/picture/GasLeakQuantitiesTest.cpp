/*
 * Checks the leak cost, CO2, leak level and text figures that the picture code derives from stored
 * settings. Tests write settings first and then call the functions, because the calculations read
 * formula, period, units and prices from that shared store; GasLossFormula calls instead take
 * their inputs as arguments. One test replays a table of reference rows, and the others pin edge
 * cases, record updates and locale-dependent strings. The fixture resets the settings and the
 * default locale around every test, so cases can run in any order.
 */
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/picture/GasLossFormula.h"
#include "support/QtPrinters.h"
#include "support/TestWorld.h"

#include <QLocale>
#include <QSettings>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlune;
namespace keys = Orlune::SettingKeys;

namespace {

// Rows of gasloss/gas_loss_references.csv, written by its Python script from exact fractions.
std::vector<std::map<std::string, double>> referenceRows()
{
    // A file that can't be opened is not reported here: the read loop simply ends at once and the
    // result is empty.
    std::ifstream in(keldratest::sourceDir() + "/tests/dovran/picture/gasloss/gas_loss_references.csv");
    std::vector<std::string> header;
    std::vector<std::map<std::string, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');)
            cells.push_back(cell);
        // The first line gives the column names, so it is kept aside and never becomes a row.
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, double> row;
        // Stops at the shorter of header and line, so a short line leaves its last columns out of
        // the map. std::stod throws on a cell that isn't a number.
        for (std::size_t i = 0; i < cells.size() && i < header.size(); ++i)
            row[header[i]] = std::stod(cells[i]);
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult close(double actual, double expected)
{
    // The tolerance is absolute up to a magnitude of 1 and relative above it: an expected
    // 2,000,000 allows 2e-6, while 0.001 allows 1e-12. A NaN on either side fails, since its
    // comparison with the tolerance is false.
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

void set(const QString &key, const QVariant &value)
{
    InternationalSetting().setValue(key, value);
}

// Settings and the default locale are process-wide, so both are reset before a test, against
// leftovers, and after it, so nothing reaches the next one.
class GasLeakQuantities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().clear();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        QSettings().clear();
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace

TEST_F(GasLeakQuantities, AgreeWithExactArithmeticForEveryFormulaPeriodAndUnit)
{
    const auto rows = referenceRows();
    // Guards against an absent or truncated table, which would otherwise let the loop pass with
    // few or no checks.
    ASSERT_EQ(rows.size(), 224u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A copy, because operator[] is not available on a const map. A misspelt column name would
        // be inserted and read as 0.
        auto r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 2) + " of gas_loss_references.csv");
        {
            // The block ends the settings object's life before the calculations below read the
            // stored values.
            InternationalSetting s;
            s.setValue(keys::kCompressedAirFormula, int(r["formula"]));
            s.setValue(keys::kCalcPeriod, int(r["period"]));
            s.setValue(keys::kLeakingUnit, int(r["leakingUnit"]));
            s.setValue(keys::kPressureUnit, int(r["pressureUnit"]));
            s.setValue(keys::kRunningTime, r["runningTime"]);
            s.setValue(keys::kCarbonDioxideDischarge, r["co2Factor"]);
            s.setValue(keys::kElectricPrice, r["electricPrice"]);
            s.setValue(keys::kPowerConsumption, r["power"]);
            s.setValue(keys::kAirCompressorsDisc, r["delivery"]);
            s.setValue(keys::kAirCompressorsPressure, r["pressure"]);
            s.setValue(keys::kAirCompressorMotor, r["motor"]);
        }
        EXPECT_TRUE(close(AudioPicture::calcMoneyLoss(r["rate"], r["argElectricPrice"], r["systemPowerRatio"]),
                          r["money"]));
        EXPECT_TRUE(close(AudioPicture::calcCO2Loss(r["rate"], r["systemPowerRatio"]), r["co2"]));
        // The rate goes in as litres per minute here, but as sccm in the two calls above, hence
        // the division by 1000.
        EXPECT_TRUE(close(AudioPubicFunc::lossPerPeriod(r["rate"] / 1000, r["price"]), r["lossPerPeriod"]));
        EXPECT_TRUE(close(GasLossFormula::runningHoursPerMinute(r["runningTime"], int(r["period"])),
                          r["hoursPerMinute"]));
        EXPECT_TRUE(close(GasLossFormula::pricePerLitre(r["price"], int(r["leakingUnit"])), r["pricePerLitre"]));
    }
}

TEST_F(GasLeakQuantities, ZeroDivisorsAndUnknownFormulasGiveNoLoss)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    set(keys::kRunningTime, 100);
    set(keys::kCalcPeriod, 4);
    set(keys::kElectricPrice, 1);
    set(keys::kPowerConsumption, 10);
    set(keys::kAirCompressorsPressure, 7);

    set(keys::kCompressedAirFormula, 1);
    set(keys::kAirCompressorsDisc, 0);
    // An exact comparison with 0.0 also rejects the infinity or NaN that an unguarded division by
    // zero would give.
    EXPECT_EQ(AudioPicture::calcMoneyLoss(1000, 1, 1), 0.0);
    EXPECT_EQ(AudioPicture::calcCO2Loss(1000, 1), 0.0);
    GasLossSettings s;
    s.formula = 1;
    // NaN compares unequal to zero, so it passes a zero test and spreads through the arithmetic
    // into the result.
    s.compressorDelivery = nan;
    EXPECT_TRUE(std::isnan(GasLossFormula::moneyLoss(s, 1000, 1, 1))) << "a NaN delivery counts as non-zero";

    set(keys::kCompressedAirFormula, 2);
    set(keys::kAirCompressorMotor, 0);
    EXPECT_EQ(AudioPicture::calcMoneyLoss(1000, 1, 1), 0.0);
    EXPECT_EQ(AudioPicture::calcCO2Loss(1000, 1), 0.0);
    s.formula = 2;
    s.motorEfficiency = nan;
    EXPECT_TRUE(std::isnan(GasLossFormula::co2Loss(s, 1000, 1)));

    for (int formula : {-1, 3, 7}) {
        set(keys::kCompressedAirFormula, formula);
        EXPECT_EQ(AudioPicture::calcMoneyLoss(1000, 1, 1), 0.0);
        EXPECT_EQ(AudioPicture::calcCO2Loss(1000, 1), 0.0);
    }
}

TEST_F(GasLeakQuantities, EdgeCasesOfThePeriodsAndUnits)
{
    // A year of 8760 running hours is exactly 8760 / 365 / 24 / 60 hours per minute; 1000 sccm
    // at 1000 W per L/min and a price of 1 cost about a sixtieth per minute.
    set(keys::kRunningTime, 8760);
    EXPECT_EQ(GasLossFormula::runningHoursPerMinute(8760, 0), 8760.0 / 365 / 24 / 60);
    // 1000 sccm is 1 L/min and 1000 W is 1 kW, so the result is just the hours per minute: 8760 /
    // 365 / 24 / 60 = 1/60.
    EXPECT_NEAR(AudioPicture::calcMoneyLoss(1000, 1, 1000), 1.0 / 60, 1e-15);
    // The CO2 factor defaults to 0.78 per kWh.
    EXPECT_NEAR(AudioPicture::calcCO2Loss(1000, 1000), 0.78 / 60, 1e-15);

    // Seconds scale the running time in the formulas, while the period loss has no seconds.
    set(keys::kCalcPeriod, 5);
    set(keys::kRunningTime, 2);
    // 1 L/min at 1 kW per L/min, with 2 running units scaled by 60, gives 120.
    EXPECT_EQ(AudioPicture::calcMoneyLoss(1000, 1, 1000), 120.0);
    EXPECT_EQ(AudioPubicFunc::lossPerPeriod(3, 2), 0.0);

    // Unit 3 scales the compressor delivery but leaves a canned-gas price.
    EXPECT_EQ(GasLossFormula::deliveryLitresPerMinute(5, 3), 5 * 0.001);
    EXPECT_EQ(GasLossFormula::pricePerLitre(5, 3), 5.0);
    for (int unit : {0, 3, 6, -1})
        EXPECT_EQ(GasLossFormula::pressureMPa(7.5, unit), 7.5) << "MPa and unknown units leave the pressure";
}

TEST_F(GasLeakQuantities, PictureMethodsWriteTheirRecord)
{
    LocationsSetting().setValue(keys::kLeakLevelData, defaultLeakLevelText());
    set(keys::kCompressedAirFormula, 0);
    set(keys::kRunningTime, 60);
    set(keys::kCalcPeriod, 4);
    set(keys::kGasPrice, 2.5);
    set(keys::kElectricPrice, 0.3);
    set(keys::kSystemPowerRatio, 120);

    AudioPicture p;
    AicGasLeakParam gas;
    gas.leakRate = 1500;
    // Far from leakRate, so using the wrong rate would give a cost near 2 instead of 0.003.
    gas.modelLeakRate = 999999;
    gas.gasPrice = 7;
    gas.electricPrice = 8;
    gas.systemPowerRatio = 9;
    p.setGasLeakParam(gas);
    // Later checks fetch the record again, because an update replaces it and this one would not
    // show the new values.
    const auto before = p.gasLeakParam();

    EXPECT_TRUE(p.applyGasPrice(0.002));
    EXPECT_EQ(p.gasLeakParam()->cost, 1500 * 0.002 / 1000) << "the file's rate while the model switch is off";
    EXPECT_NE(p.gasLeakParam(), before) << "the record is stored again as a fresh copy";

    EXPECT_TRUE(p.applyLossParams(0.3, 120));
    // 1.5 L/min * 0.12 kW * 60 * 0.3 is about 3.24. The comparison is exact, so the factors must
    // stay in the order the code multiplies them; regrouping can change the last bit.
    EXPECT_EQ(p.gasLeakParam()->cost, 1500.0 / 1000 * (120 * 0.001) * 60 * 0.3);
    EXPECT_EQ(p.gasLeakParam()->co2, 1500.0 / 1000 * (120 * 0.001) * 60 * 0.78);

    EXPECT_TRUE(p.calcLeakLevel());
    EXPECT_EQ(p.gasLeakParam()->leakLevel, leakLevelOf(1500));
    // Without this, the check above would also pass if both sides fell back to level 0.
    EXPECT_GT(p.gasLeakParam()->leakLevel, 0);
    EXPECT_TRUE(p.updateLeakLevel(15000000));
    EXPECT_EQ(p.gasLeakParam()->leakLevel, 10);

    EXPECT_EQ(p.gasPrice(), 2.5);
    EXPECT_EQ(p.electricPrice(), 0.3);
    EXPECT_EQ(p.systemPowerRatio(), 120);
    // Switches the getters from the settings to the record. Its 7, 8 and 9 are intact, so the
    // prices and ratio passed to the apply calls were used for the results but not stored as
    // parameters.
    p.setCustomParameters(true);
    EXPECT_EQ(p.gasPrice(), 7);
    EXPECT_EQ(p.electricPrice(), 8);
    EXPECT_EQ(p.systemPowerRatio(), 9);

    AudioPicture empty;
    empty.setCustomParameters(true);
    EXPECT_EQ(empty.gasPrice(), 2.5) << "without a record the settings answer";
    // Succeeds without a record and leaves one behind that can be read, at level 0.
    EXPECT_TRUE(empty.calcLeakLevel());
    EXPECT_EQ(empty.gasLeakParam()->leakLevel, 0);
}

TEST_F(GasLeakQuantities, PriceControlTypeChoosesThePriceInUse)
{
    set(keys::kGasPrice, 3.25);
    AudioPicture p;
    // Only type 0 takes the stored gas price; the other types tried give a price of 0.
    const struct { int type; double price; } cases[] = {{0, 3.25}, {1, 0.0}, {2, 0.0}, {-1, 0.0}};
    for (const auto &c : cases) {
        p.setGasPriceControlType(c.type);
        const AudioImgCfg cfg = p.curImgCfg();
        EXPECT_EQ(cfg.priceTypeChanged, 1);
        EXPECT_EQ(cfg.gasPriceControlType, c.type);
        EXPECT_EQ(cfg.priceInUseChanged, 1);
        EXPECT_EQ(cfg.priceInUse, c.price) << "type " << c.type;
    }
}

TEST_F(GasLeakQuantities, DistanceTextsFollowTheLengthUnit)
{
    struct Case { int unit; float metres; const char *c; const char *german; };
    // A negative distance prints "~" and the unit without a number, and the unknown unit 7 falls
    // back to metres. 12.25 is an exact tie and must round up to 12.3.
    const Case cases[] = {
        {1, -1.0f, "~ ft", "~ ft"},
        {0, -0.5f, "~ m", "~ m"},
        {2, 1.5f, "1500.0 mm", "1.500,0 mm"},
        {1, 2.0f, "6.6 ft", "6,6 ft"},
        {0, 12.25f, "12.3 m", "12,3 m"},
        {7, 3.0f, "3.0 m", "3,0 m"},
    };
    for (const Case &c : cases) {
        set(keys::kLengthUnit, c.unit);
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(AudioPubicFunc::distanceText(c.metres), c.c);
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(AudioPubicFunc::distanceText(c.metres), QString::fromUtf8(c.german));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(AudioPubicFunc::numberText(1234.5678, 2), "1.234,57");
}

TEST_F(GasLeakQuantities, LossCurrencyTextUsesTheChineseNumberForm)
{
    set(keys::kCurrencyUnit, 44);
    set(keys::kCalcPeriod, 0);
    // 10 L/min at 0.5 a litre: 5 a minute, 2,628,000 a year.
    EXPECT_EQ(AudioPubicFunc::lossCurrencyText(10, 0.5), "2,628,000.0000 EUR/year");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // 0.1 * 0.123456 = 0.0123456 a minute, times 525,600 minutes a year, is 6,488.84736, rounded
    // to four decimals.
    EXPECT_EQ(AudioPubicFunc::lossCurrencyText(0.1, 0.123456), "6,488.8474 EUR/year")
        << "the default locale plays no part";
    set(keys::kCalcPeriod, 2);
    EXPECT_EQ(AudioPubicFunc::lossCurrencyText(1, 1), "1,440.0000 EUR/day");
    set(keys::kCalcPeriod, 5);
    set(keys::kCurrencyUnit, 30);
    // Period 5 has no period loss, so the amount is 0 and nothing follows the slash.
    EXPECT_EQ(AudioPubicFunc::lossCurrencyText(1, 1), "0.0000 CNY/");
    // U+FFE5 is the fullwidth yen sign; the currency must appear as its letter code alone.
    EXPECT_FALSE(AudioPubicFunc::lossCurrencyText(1e9, 1).contains(QChar(0xFFE5)));
}
