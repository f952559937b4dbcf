#include "AppTestSupport.h"

#include "dovran/app/units/UnitsSystem.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

using namespace UnitsSystem;

namespace {

// Reduced-fraction conversions may round twice (n / d with n, d > 1); the reference is rounded once.
constexpr double kTwoRoundings = 2 * std::numeric_limits<double>::epsilon();

} // namespace

TEST(UnitsSystem, PressureConversionsMatchTheFactorTable)
{
    const QJsonArray rows = apptest::unitsReference()["pressure"].toArray();
    ASSERT_EQ(rows.size(), 7 * 7 * 5);
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        const int target = r["target"].toInt();
        const int source = r["source"].toInt();
        const double value = r["value"].toDouble();
        EXPECT_EQ(convertPressure(PressureUnit(target), PressureUnit(source), value),
                  r["expected"].toDouble())
            << "target " << target << " source " << source << " value " << value;
    }
}

TEST(UnitsSystem, PressureFactorsAreNotInverseOfEachOther)
{
    EXPECT_EQ(convertPressure(PressureInH2O, PressureBar, 1), 402);
    EXPECT_NEAR(convertPressure(PressureBar, PressureInH2O, 402), 1.000176, 5e-7);
    EXPECT_DOUBLE_EQ(convertPressure(PressureKPa, PressurePsi, 6.9), 47.58620689655173);
}

TEST(UnitsSystem, PeriodConversionsMatchExactFractions)
{
    const QJsonArray rows = apptest::unitsReference()["period"].toArray();
    ASSERT_EQ(rows.size(), 9 * 9 * 4);
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        const int target = r["target"].toInt();
        const int source = r["source"].toInt();
        const double expected = r["expected"].toDouble();
        EXPECT_NEAR(convertRatePeriod(TimeUnits(target), TimeUnits(source), r["amount"].toDouble()),
                    expected, std::abs(expected) * kTwoRoundings)
            << "target " << target << " source " << source;
    }
}

// The workstation's callers pass only year, month and day, but the conversion is complete for
// every pair of periods instead of returning the amount unchanged for the pairs that used to be
// missing. These rows pin that decision.
TEST(UnitsSystem, PeriodConversionCoversEveryPairOfPeriods)
{
    struct Case
    {
        TimeUnits target;
        TimeUnits source;
        double amount;
        double expected;
    };
    const Case cases[] = {
        {TimeYear, TimeMinute, 1, 525600},       // was returned unchanged
        {TimeHour, TimeDay, 24, 1},              // was returned unchanged
        {TimeSecond, TimeMillisecond, 1, 1000},  // was returned unchanged
        {TimeMillisecond, TimeSecond, 1000, 1},  // was returned unchanged
        {TimeMinute, TimeYear, 10, 10.0 / 365 / 24 / 60},
        {TimeMonth, TimeYear, 8760, 720},
        {TimeDay, TimeMonth, 720, 24},
        {TimeYear, TimeMonth, 720, 8760},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(convertRatePeriod(c.target, c.source, c.amount), c.expected,
                    c.expected * kTwoRoundings)
            << c.target << " <- " << c.source;
    }
}

// The long-standing pairs keep their own factors and order of operations: a stored value converted
// by an older build and by this one must agree to the last bit, which a tolerance cannot see.
TEST(UnitsSystem, LongStandingPeriodPairsKeepTheirFactorsBitForBit)
{
    struct Case
    {
        TimeUnits target;
        TimeUnits source;
        double amount;
        double expected;
    };
    const double a = 10;
    const Case cases[] = {
        {TimeYear, TimeMonth, a, a * 12.166666666666666},
        {TimeYear, TimeDay, a, a * 365},
        {TimeMonth, TimeYear, a, a * 0.0821917808219178},
        {TimeMonth, TimeYear, 8760, 720},
        {TimeMonth, TimeDay, a, a * 30},
        {TimeDay, TimeYear, a, a * 0.0027397260273972603},
        {TimeDay, TimeMonth, a, a * 0.03333333333333333},
        {TimeMinute, TimeYear, a, a / 365 / 24 / 60},
        {TimeMinute, TimeMonth, a, a / 30 / 24 / 60},
        {TimeMinute, TimeDay, a, a / 24 / 60},
        {TimeMinute, TimeHour, a, a / 60},
        {TimeMinute, TimeSecond, a, a * 60},
        {TimeMinute, TimeMillisecond, a, a * 1000 * 60},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertRatePeriod(c.target, c.source, c.amount), c.expected) << c.target << " <- " << c.source;
    // The exact fraction rounds once and lands one bit away from the chained divisions.
    EXPECT_NE(10.0 / 525600, 10.0 / 365 / 24 / 60);
}

TEST(UnitsSystem, InputRangesAreRoundedHalfAwayFromZero)
{
    const QJsonObject ranges = apptest::unitsReference()["ranges"].toObject();
    using RangeOf = InputRange (*)(int);
    const std::pair<const char *, RangeOf> functions[] = {
        {"leakRate", [](int u) { return leakRateInputRange(LeakingUnit(u)); }},
        {"pressure", [](int u) { return pressureInputRange(PressureUnit(u)); }},
        {"specificPower", [](int u) { return specificPowerInputRange(LeakingUnit(u)); }},
        {"runningTime", [](int u) { return runningTimeInputRange(TimeUnits(u)); }},
    };
    for (const auto &[name, rangeOf] : functions) {
        const QJsonObject table = ranges[name].toObject();
        ASSERT_FALSE(table.isEmpty()) << name;
        for (auto it = table.begin(); it != table.end(); ++it) {
            const InputRange range = rangeOf(it.key().toInt());
            const QJsonArray expected = it.value().toArray();
            EXPECT_EQ(range.first, expected[0].toDouble()) << name << " unit " << it.key().toStdString();
            EXPECT_EQ(range.second, expected[1].toDouble()) << name << " unit " << it.key().toStdString();
        }
    }
}

TEST(UnitsSystem, NamesAndSpecificPowerTexts)
{
    EXPECT_EQ(pressureUnitName(PressureUnit(0)), QString());
    EXPECT_EQ(pressureUnitName(PressureUnit(6)), QString());
    const QMap<int, QString> pressure{{1, "bar"}, {2, "kPa"}, {3, "MPa"}, {4, "inH2O"}, {5, "psi"}};
    EXPECT_EQ(pressureUnitMap(), pressure);
    EXPECT_EQ(pressureUnitName(PressurePsi), "psi");

    const QMap<int, QString> flow{{0, "L/min"}, {1, "CFM"}, {2, QString::fromUtf8("m³/min")}};
    EXPECT_EQ(leakingUnitMap(), flow);
    EXPECT_EQ(leakingUnitName(LeakingUnit(3)), QString());

    EXPECT_EQ(specificPowerUnitText(LeakingLitrePerMinute), "kW/(L/min)");
    EXPECT_EQ(specificPowerUnitText(LeakingCFM), "kW/CFM");
    EXPECT_EQ(specificPowerUnitText(LeakingCubicMetrePerMinute), QString::fromUtf8("kW/(m³/min)"));
    EXPECT_EQ(specificPowerUnitText(LeakingUnit(3)), QString());
}
