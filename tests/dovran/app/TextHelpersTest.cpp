/*
 * Checks the helpers that turn stored codes, units, levels and amounts into display texts, and
 * some of them back again. Small tables are spelled out here, while number formats, leak levels
 * and period amounts are compared with the JSON from apptest::unitsReference. Several helpers take
 * no unit or period argument, so their tests write the setting first and then call the helper.
 * Number texts follow the process-wide default locale, which the tests that depend on it set
 * before their checks.
 */
#include "AppTestSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/DischargeTexts.h"
#include "dovran/base/text/FrequencyBandText.h"
#include "dovran/base/text/LeakLevelTable.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/base/text/PaletteCodes.h"
#include "dovran/base/text/SeverityTexts.h"
#include "dovran/base/text/UnitTexts.h"

#include <QJsonArray>
#include <QLocale>

using namespace Orlune;
using namespace Orlune::SettingKeys;

namespace {

// Tests that write settings use this fixture; most pure lookups are plain tests.
class TextHelpers : public apptest::FreshStoreTest
{
};

} // namespace

TEST(PaletteCodes, BothDirectionsAndBothIdRanges)
{
    // Indexed by palette id. Ids 0 to 15 and 19 to 34 share the same codes, so ids 3 and 22 both
    // give 1, while reading 1 back gives 3, the id of the lower range.
    const int codes[16] = {0, 17, 10, 1, 19, 20, 9, 11, 15, 16, 14, 21, 12, 13, 18, 24};
    for (int id = 0; id < 16; ++id) {
        EXPECT_EQ(paletteToFileCode(id), codes[id]) << id;
        EXPECT_EQ(paletteToFileCode(19 + id), codes[id]) << 19 + id;
        EXPECT_EQ(paletteFromFileCode(codes[id]), id) << codes[id];
    }
    // Covers both sides of each range, including the gap 16 to 18. These ids share the code 29.
    for (int id : {-1, 16, 17, 18, 35, 1000})
        EXPECT_EQ(paletteToFileCode(id), 29) << id;
    // Unknown codes, and 29 itself, read back as palette 0. An id outside the ranges thus does not
    // survive a round trip: 16 becomes 29 and then 0.
    for (int code : {29, 2, 3, 8, 22, 23, 25, -4})
        EXPECT_EQ(paletteFromFileCode(code), 0) << code;
}

TEST_F(TextHelpers, UnitSymbols)
{
    EXPECT_EQ(tempUnitText(0), QString::fromUtf8("°C"));
    EXPECT_EQ(tempUnitText(1), "K");
    EXPECT_EQ(tempUnitText(2), QString::fromUtf8("°F"));
    // A unit outside the table falls back to the text of unit 0, here for 7 and below for length
    // unit -3.
    EXPECT_EQ(tempUnitText(7), QString::fromUtf8("°C"));
    EXPECT_EQ(lengthUnitText(0), "m");
    EXPECT_EQ(lengthUnitText(1), "ft");
    EXPECT_EQ(lengthUnitText(2), "mm");
    EXPECT_EQ(lengthUnitText(-3), "m");

    const std::pair<int, QString> volumes[] = {
        {0, "L"}, {1, "CF"}, {2, QString::fromUtf8("m³")}, {3, "L"}};
    for (const auto &[unit, text] : volumes) {
        // The volume helper takes no argument, so the unit has to be in the settings before the
        // call. Value 3 gives the same text as 0.
        InternationalSetting().setValue(kLeakingUnit, unit);
        EXPECT_EQ(leakVolumeUnitText(), text) << unit;
    }
}

TEST_F(TextHelpers, NumberTextsFollowTheDefaultLocale)
{
    const QJsonArray rows = apptest::unitsReference()["numbers"].toArray();
    // Without this an empty or unreadable reference would let the loop pass with nothing compared.
    ASSERT_FALSE(rows.isEmpty());
    for (const char *name : {"C", "en_US", "de_DE"}) {
        // The locale name is also the key of the expected text in each row, so a further locale
        // needs a column of that name in the reference.
        QLocale::setDefault(QLocale(QLatin1String(name)));
        for (const QJsonValue &row : rows) {
            const QJsonObject r = row.toObject();
            const double value = r["value"].toDouble();
            const int decimals = r["decimals"].toInt();
            EXPECT_EQ(formatNumber(value, decimals), r[name].toString())
                << name << " " << value << " with " << decimals;
        }
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The float nearest to 0.1 is about 0.10000000149, so nine decimals show a final 1. Going
    // through the double 0.1 would print 0.100000000 instead.
    EXPECT_EQ(formatNumberF(0.1f, 9), "0.100000001");
}

TEST(DischargeTexts, NamesOfEveryType)
{
    // The last entry is the name of type 5 and also the answer for types outside 0 to 5.
    const char *names[] = {"Noise", "Corona discharge", "Particle discharge",
                           "Surface discharge", "Floating discharge", "Unknown"};
    for (int type = 0; type < 6; ++type)
        EXPECT_EQ(dischargeTypeText(type), names[type]);
    EXPECT_EQ(dischargeTypeText(-1), "Unknown");
    EXPECT_EQ(dischargeTypeText(6), "Unknown");
}

TEST(SeverityTexts, LevelsKeysAndColours)
{
    // Display text and lookup name are separate columns because they differ: level 3 shows "Repair
    // needed" but is looked up as "repair required".
    const struct
    {
        int level;
        const char *text;
        QColor color;
        const char *name;
    } rows[] = {
        {1, "Normal", QColor(0x02, 0xBF, 0x0F), "normal"},
        {2, "Potential problem", QColor(0x21, 0x96, 0xF3), "potential problem"},
        {3, "Repair needed", QColor(0xFF, 0x95, 0x2C), "repair required"},
        {4, "Review at next scan", QColor(0x1A, 0xA0, 0x74), "review next scan"},
        {5, "Repair immediately", QColor(0xFA, 0x32, 0x39), "repair immediately"},
    };
    for (const auto &row : rows) {
        // Declared inside the loop, so a level that sets nothing cannot pass with the values of
        // the row before.
        QString text;
        QColor color;
        severityTextAndColor(row.level, text, color);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(color, row.color);
        EXPECT_EQ(color.alpha(), 255);
        EXPECT_EQ(severityName(row.level), row.name);
        // The upper-case form has to lead back to the same level, so the lookup ignores case.
        EXPECT_EQ(severityFromName(QString::fromLatin1(row.name).toUpper()), row.level);
    }
    // An unknown level leaves both outputs alone, so callers have to give them a sensible start
    // value.
    QString untouched = "keep";
    QColor kept(Qt::cyan);
    severityTextAndColor(0, untouched, kept);
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(kept, QColor(Qt::cyan));

    EXPECT_EQ(severityFromName("RePaIr ReQuIrEd"), 3);
    // Spaces have to match exactly; the doubled one makes the name unknown, and unknown or empty
    // names count as level 1.
    EXPECT_EQ(severityFromName("repair  required"), 1);
    EXPECT_EQ(severityFromName(""), 1);
    EXPECT_EQ(severityName(0), "normal");
    EXPECT_EQ(severityName(6), "normal");
    EXPECT_EQ(severityCaptionText(1), "Repair grade");
    // Comparing with QString() accepts a null string as well as an empty one.
    EXPECT_EQ(severityCaptionText(2), QString());
    EXPECT_EQ(severityKey(1), "severity");
    EXPECT_EQ(severityKey(0), QString());
}

TEST_F(TextHelpers, LeakLevelTablesMatchTheReference)
{
    const QJsonArray cases = apptest::unitsReference()["leakLevels"].toArray();
    ASSERT_FALSE(cases.isEmpty());
    for (const QJsonValue &value : cases) {
        const QJsonObject c = value.toObject();
        const QString text = c["text"].toString();
        const LeakLevelTable table = parseLeakLevelTable(text);
        // Flattens the parsed table into [key, first, second] rows in iteration order, so the
        // comparison covers the order of the keys too.
        QJsonArray entries;
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            entries.append(QJsonArray{it.key(), it.value().first, it.value().second});
        EXPECT_EQ(entries, c["table"].toArray()) << text.toStdString();

        // The lookup takes just the amount, so the table text has to be stored before leakLevelOf
        // is called.
        LocationsSetting().setValue(kLeakLevelData, text);
        for (const QJsonValue &lookup : c["lookups"].toArray()) {
            const qint64 amount = lookup[0].toInt();
            EXPECT_EQ(leakLevelOf(amount), lookup[1].toInt())
                << text.toStdString() << " amount " << amount;
        }
    }
    EXPECT_EQ(parseLeakLevelTable(defaultLeakLevelText()).size(), 10);
    // Ties the default text to the first reference case; a change to one needs the same change to
    // the other.
    EXPECT_EQ(defaultLeakLevelText(), cases[0]["text"].toString());
}

TEST_F(TextHelpers, AmountsPerCalculationPeriod)
{
    const QJsonArray rows = apptest::unitsReference()["perPeriod"].toArray();
    ASSERT_FALSE(rows.isEmpty());
    for (const QJsonValue &row : rows) {
        const QJsonObject r = row.toObject();
        InternationalSetting().setValue(kCalcPeriod, r["period"].toInt());
        // Compares doubles exactly. Even a reordered multiplication in the helper can change the
        // last bit and fail here.
        EXPECT_EQ(perMinuteToCalcPeriod(r["amount"].toDouble()), r["expected"].toDouble())
            << "period " << r["period"].toInt() << " amount " << r["amount"].toDouble();
    }
}

TEST_F(TextHelpers, CostPerPeriodText)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    InternationalSetting().setValue(kCalcPeriod, 1);
    // One unit per minute over a month of 30 days: 60 x 24 x 30 = 43,200. No currency has been
    // stored at this point, so EUR is the default.
    EXPECT_EQ(costPerPeriodText(1), "43,200.0 EUR/month");
    InternationalSetting().setValue(kCalcPeriod, 2);
    InternationalSetting().setValue(kCurrencyUnit, 151);
    // A quarter per minute over a day: 0.25 x 1440 = 360.
    EXPECT_EQ(costPerPeriodText(0.25), "360.0 USD/day");

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InternationalSetting().setNewLanguage(QLocale::Chinese, QLocale::SimplifiedHanScript);
    InternationalSetting().setValue(kCurrencyUnit, 30);
    InternationalSetting().setValue(kCalcPeriod, 0);
    // A year counts 365 days: 365 x 1440 = 525,600.
    EXPECT_EQ(costPerPeriodText(1), QString::fromUtf8("525,600.0 ￥/year"));
    // A period without a name still gives the amount and the symbol.
    InternationalSetting().setValue(kCalcPeriod, 3);
    // The amount is per hour here, 2 x 60 = 120, and the text ends at the slash.
    EXPECT_EQ(costPerPeriodText(2), QString::fromUtf8("120.0 ￥/"));
}

TEST(LossTexts, CompressedAirFormulaRows)
{
    // List equality includes the order of the rows. Kinds outside 0 to 2 give an empty list.
    EXPECT_EQ(compressedAirFormulaRows(0), (QList<int>{0, 1, 3, 2, 8}));
    EXPECT_EQ(compressedAirFormulaRows(1), (QList<int>{0, 1, 4, 2, 8, 5}));
    EXPECT_EQ(compressedAirFormulaRows(2), (QList<int>{0, 6, 1, 2, 8, 7}));
    EXPECT_TRUE(compressedAirFormulaRows(3).isEmpty());
    EXPECT_TRUE(compressedAirFormulaRows(-1).isEmpty());
}

TEST_F(TextHelpers, FrequencyBandTexts)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // With 0 in the first field the limits are printed, upper one first, in kHz with one decimal:
    // 15260 becomes 15.3. With 1 or 2 there, the second field picks the band name and the limits
    // are ignored; band 3 has no name and gives an empty text.
    EXPECT_EQ(frequencyBandText({0, 0, 2000, 40000}), "40.0 kHz - 2.0 kHz");
    EXPECT_EQ(frequencyBandText({0, 1, 15260, 96000}), "96.0 kHz - 15.3 kHz");
    EXPECT_EQ(frequencyBandText({1, 0, 2000, 40000}), "Auto (low band)");
    EXPECT_EQ(frequencyBandText({2, 1, 0, 0}), "Auto (middle band)");
    EXPECT_EQ(frequencyBandText({1, 2, 0, 0}), "Auto (high band)");
    EXPECT_EQ(frequencyBandText({1, 3, 0, 0}), QString());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(frequencyBandText({0, 0, 1500, 2500}), "2,5 kHz - 1,5 kHz");
}
