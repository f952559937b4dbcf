#include "AppTestSupport.h"

#include "dovran/base/units/UnitsSystem.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace UnitsSystem;

namespace {

// Reduced-fraction conversions may round twice (n / d with n, d > 1); the reference is rounded once.
constexpr double kTwoRoundings = 2 * std::numeric_limits<double>::epsilon();

// A factor exact by definition, reached through at most two roundings of each operand.
constexpr double kExact = 4 * std::numeric_limits<double>::epsilon();

// How far the workstation's own rounded pressure factors stand from the published ones: none among
// bar, kPa and MPa; psi factors are rounded to four or five figures (0.145, 14.5); the inch of water
// is about 0.2488 kPa instead of 0.249089 (402 inH2O to the bar).
double pressureTolerance(int unit)
{
    switch (unit) {
    case PressureInH2O: return 2e-3;
    case PressurePsi: return 5e-4;
    default: return kExact;
    }
}

// 3.28084 feet to the metre is 1 / 0.3048 rounded to six figures.
constexpr double kLengthTolerance = 1e-7;

struct PublishedPair
{
    int target;
    int source;
    double factor; // the value in the target unit of 1 source unit
};

std::vector<PublishedPair> publishedPairs(const char *quantity)
{
    std::vector<PublishedPair> pairs;
    for (const QJsonValue &row : apptest::unitsReference()["published"].toObject()[quantity].toArray()) {
        const QJsonObject r = row.toObject();
        pairs.push_back({r["target"].toInt(), r["source"].toInt(), r["factor"].toDouble()});
    }
    return pairs;
}

} // namespace

// Every pair of flow units, through each way the module converts a flow, against the units' sizes
// from their definitions (the foot of 0.3048 m, the litre of 1 dm³), not from the module's factors.
TEST(UnitsSystem, FlowPairsMatchPublishedDefinitions)
{
    const std::vector<PublishedPair> pairs = publishedPairs("flow");
    ASSERT_EQ(pairs.size(), 4u * 4u);
    for (const PublishedPair &p : pairs) {
        SCOPED_TRACE(::testing::Message() << "flow unit " << p.target << " <- " << p.source);
        EXPECT_NEAR(litresPerFlowUnit(p.source) / litresPerFlowUnit(p.target), p.factor, p.factor * kExact);
        EXPECT_NEAR(millilitresPerFlowUnit(p.source) * flowUnitsPerMillilitre(p.target), p.factor, p.factor * kExact);
        const bool named = p.target <= LeakingCubicMetrePerMinute && p.source <= LeakingCubicMetrePerMinute;
        if (named) {
            EXPECT_NEAR(convertLeakingFlow(LeakingUnit(p.target), LeakingUnit(p.source), 2.5), 2.5 * p.factor,
                        2.5 * p.factor * kExact);
        }
        // A price per volume of the named unit, per litre.
        if (named && p.source == LeakingLitrePerMinute) {
            EXPECT_NEAR(pricePerLitre(3.0, p.target), 3.0 * p.factor, 3.0 * p.factor * kExact);
        }
    }
}

TEST(UnitsSystem, LengthPairsMatchPublishedDefinitions)
{
    const std::vector<PublishedPair> pairs = publishedPairs("length");
    ASSERT_EQ(pairs.size(), 3u * 3u);
    for (const PublishedPair &p : pairs)
        EXPECT_NEAR(metresToLength(lengthToMetres(1, p.source), p.target), p.factor, p.factor * kLengthTolerance)
            << "length unit " << p.target << " <- " << p.source;
}

TEST(UnitsSystem, PressurePairsMatchPublishedDefinitions)
{
    const std::vector<PublishedPair> pairs = publishedPairs("pressure");
    ASSERT_EQ(pairs.size(), 5u * 5u);
    for (const PublishedPair &p : pairs) {
        const double tolerance = std::max(pressureTolerance(p.target), pressureTolerance(p.source));
        EXPECT_NEAR(convertPressure(PressureUnit(p.target), PressureUnit(p.source), 1), p.factor, p.factor * tolerance)
            << "pressure unit " << p.target << " <- " << p.source;
    }
}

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
