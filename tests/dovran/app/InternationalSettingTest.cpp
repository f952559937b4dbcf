/*
 * Checks the international settings against literal numbers: defaults of an empty store, the
 * stored keys, the choice lists and the default locale derived from a language. Values are written
 * through one InternationalSetting object and read through another, or read from the settings file
 * by a separate Python reader, so a value held only in the writing object would not pass.
 * Languages, scripts and countries appear as QLocale's enum numbers, and units and currencies as
 * list ids, because those numbers are what the store keeps.
 */
#include "AppTestSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Orlune;
using namespace Orlune::SettingKeys;

namespace {

class International : public apptest::FreshStoreTest
{
};

QJsonObject storedGroup()
{
    // The group comes back as JSON with its values as text, which is why the tests compare with
    // strings such as "42" and not with numbers.
    return apptest::readIniWithPython(apptest::settingsStoreFile())[kInternationalGroup].toObject();
}

} // namespace

TEST_F(International, FreshStoreDefaults)
{
    InternationalSetting international;
    EXPECT_EQ(international.tempUnit(), 0);
    EXPECT_EQ(international.lengthUnit(), 0);
    EXPECT_EQ(international.pressureUnit(), 1);
    EXPECT_EQ(international.currencyUnit(), 44);
    EXPECT_EQ(international.calcPeriod(), 0);
    EXPECT_EQ(international.leakingUnit(), 0);
    EXPECT_EQ(international.compressedAirFormula(), 0);
    // EXPECT_EQ on doubles allows no rounding difference: the default must be exactly the double
    // nearest to 0.78.
    EXPECT_EQ(international.carbonDioxideDischarge(), 0.78);
    EXPECT_EQ(international.airCompressorsDisc(), 0.1);
    EXPECT_EQ(international.airCompressorMotor(), 1.0);
    for (double price : {international.gasPrice(), international.electricPrice(),
                         international.systemPowerRatio(), international.powerConsumption(),
                         international.airCompressorsPressure(), international.runningTime()})
        EXPECT_EQ(price, 0.0);
    // With nothing stored, both languages follow the process-wide default locale, not a fixed
    // language.
    EXPECT_EQ(international.newLanguage(), QLocale().language());
    EXPECT_EQ(international.oldLanguage(), QLocale().language());
}

TEST_F(International, DefaultsFollowAChineseDefaultLocale)
{
    // The expected script is 5 for simplified and 6 for traditional Han. Without an explicit
    // script the country decides, so Taiwan gives 6 and Singapore 5; an explicit simplified script
    // wins even with Taiwan.
    struct Case
    {
        QLocale locale;
        int script;
    };
    const Case cases[] = {
        {QLocale(QLocale::Chinese, QLocale::AnyScript, QLocale::Taiwan), 6},
        {QLocale(QLocale::Chinese, QLocale::AnyScript, QLocale::Singapore), 5},
        {QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::Taiwan), 5},
        {QLocale(QLocale::Chinese, QLocale::AnyScript, QLocale::China), 5},
    };
    for (const Case &c : cases) {
        // The default locale has to be set before the settings object is made and read, since the
        // store is empty and the values derive from that locale.
        QLocale::setDefault(c.locale);
        InternationalSetting international;
        EXPECT_EQ(international.script(), c.script) << c.locale.name().toStdString();
        // Id 30 is the CNY entry of the currency list; a Chinese locale replaces the usual default
        // of 44, EUR.
        EXPECT_EQ(international.currencyUnit(), 30);
        EXPECT_EQ(international.newLanguage(), 25);
    }
}

TEST_F(International, LanguageSettersWriteTheirKeys)
{
    // The two setters write different keys: this one the old language, the next one the new
    // language and the script. German is 42 and Chinese 25, so a mix-up of the keys would show.
    InternationalSetting().setLanguage(QLocale::German, 0);
    InternationalSetting().setNewLanguage(QLocale::Chinese, QLocale::TraditionalHanScript);
    EXPECT_EQ(InternationalSetting().oldLanguage(), 42);
    EXPECT_EQ(InternationalSetting().newLanguage(), 25);
    EXPECT_EQ(InternationalSetting().script(), 6);
    const QJsonObject stored = storedGroup();
    EXPECT_EQ(stored["oldLang"].toString(), "42");
    EXPECT_EQ(stored["newLang"].toString(), "25");
    EXPECT_EQ(stored["script"].toString(), "6");
}

TEST_F(International, ChoiceListsAndTheirTexts)
{
    const UnitItemList lengths = InternationalSetting::lengthUnitList();
    ASSERT_EQ(lengths.size(), 2);
    // The position in the list is not the id: feet come first but have id 1, metres second with id
    // 0. Code that stores a choice must take the id, not the row.
    EXPECT_EQ(lengths[0].id, 1);
    EXPECT_EQ(lengths[0].name, "ft");
    EXPECT_EQ(lengths[1].id, 0);
    EXPECT_EQ(lengths[1].name, "m");
    EXPECT_EQ(InternationalSetting::lengthUnitText(1), "ft");
    // An id outside the list yields an empty text, not the nearest entry.
    EXPECT_EQ(InternationalSetting::lengthUnitText(2), QString());

    const UnitItemList periods = InternationalSetting::calcPeriodList();
    ASSERT_EQ(periods.size(), 3);
    EXPECT_EQ(InternationalSetting::calcPeriodText(0), "year");
    EXPECT_EQ(InternationalSetting::calcPeriodText(1), "month");
    EXPECT_EQ(InternationalSetting::calcPeriodText(2), "day");
    EXPECT_EQ(InternationalSetting::calcPeriodText(3), QString());
}

TEST_F(International, CurrencyListIsOrderedByUniqueCodes)
{
    const UnitItemList currencies = InternationalSetting::currencyList();
    ASSERT_EQ(currencies.size(), 165);
    const QRegularExpression entry(QStringLiteral("^([A-Z]{3})-(.+)$"));
    QString previous;
    for (int i = 0; i < currencies.size(); ++i) {
        // Here the id does equal the position, so a stored currency number depends on the order of
        // the list. Inserting an entry in the middle would shift the meaning of every later
        // number.
        EXPECT_EQ(currencies[i].id, i);
        const auto match = entry.match(currencies[i].name);
        ASSERT_TRUE(match.hasMatch()) << currencies[i].name.toStdString();
        // The strict comparison proves order and uniqueness at once, as a repeated code would not
        // be less than itself. The empty string before the first entry sorts below any code.
        EXPECT_LT(previous, match.captured(1)) << "entry " << i;
        previous = match.captured(1);
    }
    // Fixed points spread from the first id to the last, 164, catch an entry that was moved or
    // renamed while the list stayed sorted.
    const std::pair<int, const char *> spots[] = {
        {0, "AED-United Arab Emirates dirham"}, {30, "CNY-人民币"}, {31, "COP-Colombian peso."},
        {44, "EUR-Euro"}, {48, "GBP-Pound"}, {72, "JPY-円"}, {79, "KRW-원"},
        {143, "TOP-Tongan pa'anga"}, {151, "USD-Dollar"}, {157, "WST-Samoan tālā"},
        {164, "ZMW-Zambian kwacha"},
    };
    for (const auto &[id, name] : spots)
        EXPECT_EQ(currencies[id].name, QString::fromUtf8(name));
}

TEST_F(International, CurrencySymbols)
{
    EXPECT_EQ(InternationalSetting::currencySymbol(30), "CNY");
    EXPECT_EQ(InternationalSetting::currencySymbol(44), "EUR");
    EXPECT_EQ(InternationalSetting::currencySymbol(151), "USD");
    // 165 is one past the last id and -1 one before the first; both give an empty symbol.
    EXPECT_EQ(InternationalSetting::currencySymbol(165), QString());
    EXPECT_EQ(InternationalSetting::currencySymbol(-1), QString());
    // The symbol depends on the stored language: CNY turns into its sign once simplified Chinese
    // is chosen, while JPY keeps its code.
    InternationalSetting().setNewLanguage(QLocale::Chinese, QLocale::SimplifiedHanScript);
    EXPECT_EQ(InternationalSetting::currencySymbol(30), QString::fromUtf8("￥"));
    EXPECT_EQ(InternationalSetting::currencySymbol(72), "JPY");
}

TEST_F(International, DefaultLocaleByInterfaceLanguage)
{
    // QLocale::Language -> QLocale::Country numbers of the workstation's locale table.
    const std::pair<int, int> table[] = {
        {25, 44},  {28, 57},  {29, 58},  {30, 151}, {31, 225}, {36, 73},  {37, 74},
        {42, 82},  {50, 98},  {58, 106}, {59, 108}, {66, 114}, {85, 161}, {90, 172},
        {91, 173}, {95, 177}, {96, 178}, {108, 191}, {111, 197}, {114, 205}, {125, 217},
    };
    for (const auto &[language, country] : table) {
        // Each call replaces the process-wide default locale, which the next two lines read back
        // through a default-constructed QLocale. For example, language 42 must give country 82.
        InternationalSetting::applyDefaultLocale(language, 0);
        EXPECT_EQ(int(QLocale().language()), language);
        EXPECT_EQ(int(QLocale().country()), country) << "language " << language;
    }
    // The script is passed through (Qt then picks the country that has it).
    InternationalSetting::applyDefaultLocale(QLocale::Chinese, QLocale::TraditionalHanScript);
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);
    EXPECT_EQ(QLocale().script(), QLocale::TraditionalHanScript);

    // A language outside the table falls back to English for the United States, and the script
    // passed along is dropped: Cyrillic goes in, Latin comes out.
    for (int outside : {27 /* Croatian */, 0, 9999}) {
        InternationalSetting::applyDefaultLocale(outside, QLocale::CyrillicScript);
        EXPECT_EQ(QLocale().language(), QLocale::English);
        EXPECT_EQ(QLocale().country(), QLocale::UnitedStates);
        EXPECT_EQ(QLocale().script(), QLocale::LatinScript);
    }
}

TEST_F(International, RestoreDefaultStoresTheSystemLanguageAndUnits)
{
    // Length starts at a value other than its default, so the "0" found below shows that the
    // restore overwrote it.
    InternationalSetting().setValue(kLengthUnit, 1);
    EXPECT_TRUE(InternationalSetting().restoreDefault());
    // The system locale is not changed by QLocale::setDefault, so the expected values hold
    // whatever default locale is in force.
    const QLocale system = QLocale::system();
    const QJsonObject stored = storedGroup();
    EXPECT_EQ(stored["oldLang"].toString(), QString::number(system.language()));
    EXPECT_EQ(stored["newLang"].toString(), QString::number(system.language()));
    EXPECT_EQ(stored["script"].toString(), QString::number(system.script()));
    EXPECT_EQ(stored["LengthUnit"].toString(), "0");
    EXPECT_EQ(stored["tempUnit"].toString(), "0");
    // Not every unit goes back to 0: these two have 1 as their restored value.
    EXPECT_EQ(stored["tempRangeRelev"].toString(), "1");
    EXPECT_EQ(stored["AreaUnit"].toString(), "1");
}
