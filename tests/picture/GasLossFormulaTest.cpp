/*
 * Checks the gas loss formulas in two ways: against a table of exactly computed results, and by
 * hand-worked edge cases. The table test reads the CSV into one map per row, keyed by the header
 * names, copies each row's inputs into a GasLossSettings and compares five results within a
 * tolerance. The other two tests set the fields directly and mostly compare exactly, since they
 * are after special values such as zero, NaN and unknown codes.
 */
#include "dovran/picture/GasLossFormula.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlune;

namespace {

// Rows of gasloss/gas_loss_references.csv, written by its Python script from exact fractions.
std::vector<std::map<std::string, double>> referenceRows()
{
    // A file that cannot be opened gives no rows rather than an error here; the row count in the
    // test below catches it.
    std::ifstream in(keldratest::sourceDir() + "/tests/picture/gasloss/gas_loss_references.csv");
    std::vector<std::string> header;
    std::vector<std::map<std::string, double>> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream ss(line);
        for (std::string cell; std::getline(ss, cell, ',');)
            cells.push_back(cell);
        if (header.empty()) {
            header = cells;
            continue;
        }
        // Cells pair with header names by position and surplus cells are dropped. std::stod throws
        // on text that is not a number, so each paired cell must be numeric.
        std::map<std::string, double> row;
        for (std::size_t i = 0; i < cells.size() && i < header.size(); ++i)
            row[header[i]] = std::stod(cells[i]);
        rows.push_back(row);
    }
    return rows;
}

::testing::AssertionResult close(double actual, double expected)
{
    // Absolute up to 1 and relative above it: an expected 5000 allows 5e-9, an expected 0.02 still
    // 1e-12. A NaN on either side fails, because its comparison is false.
    const double tolerance = 1e-12 * std::max(1.0, std::fabs(expected));
    if (std::fabs(actual - expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " differs from " << expected;
}

} // namespace

TEST(GasLossFormula, AgreesWithExactArithmeticForEveryFormulaPeriodAndUnit)
{
    const auto rows = referenceRows();
    ASSERT_EQ(rows.size(), 224u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A copy, because operator[] of a map needs a non-const object; it would also add a
        // missing column as 0.
        auto r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        GasLossSettings s;
        s.formula = int(r["formula"]);
        s.calcPeriod = int(r["period"]);
        s.leakingUnit = int(r["leakingUnit"]);
        s.pressureUnit = int(r["pressureUnit"]);
        s.runningTime = r["runningTime"];
        s.co2Factor = r["co2Factor"];
        s.electricPrice = r["electricPrice"];
        s.powerConsumption = r["power"];
        s.compressorDelivery = r["delivery"];
        s.compressorPressure = r["pressure"];
        s.motorEfficiency = r["motor"];
        EXPECT_TRUE(close(GasLossFormula::runningHoursPerMinute(s.runningTime, s.calcPeriod), r["hoursPerMinute"]));
        EXPECT_TRUE(close(GasLossFormula::moneyLoss(s, r["rate"], r["argElectricPrice"], r["systemPowerRatio"]),
                          r["money"]));
        EXPECT_TRUE(close(GasLossFormula::co2Loss(s, r["rate"], r["systemPowerRatio"]), r["co2"]));
        EXPECT_TRUE(close(GasLossFormula::lossPerPeriod(r["rate"] / 1000, r["price"], s.calcPeriod),
                          r["lossPerPeriod"]));
        EXPECT_TRUE(close(GasLossFormula::pricePerLitre(r["price"], s.leakingUnit), r["pricePerLitre"]));
    }
}

TEST(GasLossFormula, ZeroDivisorsAndUnknownFormulas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GasLossSettings s;
    s.runningTime = 100;
    s.calcPeriod = 4;
    s.electricPrice = 1;
    s.powerConsumption = 10;

    // With zero delivery formula 1 has nothing to divide by, and the result is 0 instead of
    // infinity.
    s.formula = 1;
    s.compressorDelivery = 0;
    EXPECT_EQ(GasLossFormula::moneyLoss(s, 1000, 1, 1), 0.0);
    EXPECT_EQ(GasLossFormula::co2Loss(s, 1000, 1), 0.0);
    s.compressorDelivery = nan;
    EXPECT_TRUE(std::isnan(GasLossFormula::moneyLoss(s, 1000, 1, 1))) << "a NaN delivery counts as non-zero";

    s.formula = 2;
    s.compressorPressure = 7;
    s.motorEfficiency = 0;
    EXPECT_EQ(GasLossFormula::moneyLoss(s, 1000, 1, 1), 0.0);
    EXPECT_EQ(GasLossFormula::co2Loss(s, 1000, 1), 0.0);
    s.motorEfficiency = nan;
    EXPECT_TRUE(std::isnan(GasLossFormula::co2Loss(s, 1000, 1)));

    // The delivery and the motor efficiency are still NaN here, so a code that fell into formula 1
    // would give a NaN money loss, and one that fell into formula 2 a NaN CO2 loss.
    for (int formula : {-1, 3, 7}) {
        s.formula = formula;
        EXPECT_EQ(GasLossFormula::moneyLoss(s, 1000, 1, 1), 0.0);
        EXPECT_EQ(GasLossFormula::co2Loss(s, 1000, 1), 0.0);
    }
}

TEST(GasLossFormula, EdgeCasesOfThePeriodsAndUnits)
{
    // A year of 8760 running hours is exactly 8760 / 365 / 24 / 60 hours per minute; 1000 sccm
    // at 1000 W per L/min and a price of 1 cost about a sixtieth per minute.
    GasLossSettings s;
    s.runningTime = 8760;
    // 8760 / 365 is 24 hours a day, which over 24 and 60 gives 1/60. The comparison is exact, so a
    // change in the order of the divisions may fail it.
    EXPECT_EQ(GasLossFormula::runningHoursPerMinute(8760, 0), 8760.0 / 365 / 24 / 60);
    EXPECT_NEAR(GasLossFormula::moneyLoss(s, 1000, 1, 1000), 1.0 / 60, 1e-15);

    // Seconds scale the running time in the formulas, while the period loss has no seconds.
    EXPECT_EQ(GasLossFormula::runningHoursPerMinute(2, 5), 120.0);
    // Period 5 turned 2 hours into 2 * 60 = 120 above; here it gives 0, as does 6.
    EXPECT_EQ(GasLossFormula::lossPerPeriod(3, 2, 5), 0.0);
    EXPECT_EQ(GasLossFormula::lossPerPeriod(3, 2, 6), 0.0);

    // Unit 3 scales the compressor delivery but leaves a canned-gas price.
    EXPECT_EQ(GasLossFormula::deliveryLitresPerMinute(5, 3), 5 * 0.001);
    EXPECT_EQ(GasLossFormula::pricePerLitre(5, 3), 5.0);
    // MPa and unknown units leave the pressure.
    for (int unit : {0, 3, 6, -1})
        EXPECT_EQ(GasLossFormula::pressureMPa(7.5, unit), 7.5);
}
