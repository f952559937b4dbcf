/*
 * Checks the analysis dock, and the validator, unit conversions and texts it relies on, against
 * sample pictures. The fixture writes and loads picture files, and a dock test then publishes them
 * to the picture manager where one is needed. A test writes the settings first, then calls
 * updateAnalysisInfo or a unit slot, because the expected texts depend on the settings at that
 * moment. Results are read from two sides: the dock's child widgets, found by object name, and the
 * picture's own values and leak record. Expected numbers go through the same text helpers as the
 * page, so the checks do not hard-code a decimal separator unless a test fixes the locale.
 */
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/base/text/GasKindTexts.h"
#include "dovran/base/text/LossTexts.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPictureManager.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/shell/ElideLabelBasedLabel.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/GasLeakInputs.h"
#include "dovran/workspace/AudioParameterDoubleValidator.h"
#include "platform/zorvik/CLineEdit.h"
#include "support/EnglishCatalogue.h"
#include "support/LanguageCatalogue.h"
#include "support/QtPrinters.h"
#include "support/SamplePictures.h"
#include "WorkspaceSamples.h"

#include <QComboBox>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Writes the setting and nothing more: no dock is told here. A test that changes a unit with a
// dock open has to call the matching slot or updateAnalysisInfo itself before it reads the page.
void setInternational(const QString &key, const QVariant &value)
{
    InternationalSetting().setValue(key, value);
}

// A snapshot of what a person can set on a gas-leak picture, taken before and after showing it.
// Distance is a float and pressure a double, as the picture returns them, so no digit is lost in
// the copy.
struct PictureInputs
{
    float distance;
    double pressure;
    int leakType;
    bool modelRate;
    int gasMode;
    bool custom;
    // Compares exactly, without a tolerance. A value that was rounded for display and written back
    // has to count as a change, however small the difference.
    bool operator==(const PictureInputs &o) const
    {
        return distance == o.distance && pressure == o.pressure && leakType == o.leakType
            && modelRate == o.modelRate && gasMode == o.gasMode && custom == o.custom;
    }
};

// Fills the struct by position, so the order must follow the field order. Swapping the two
// integers, leak type and gas mode, would still compile.
PictureInputs inputsOf(const AudioPicture &p)
{
    return {p.distance(), p.pressure(), int(p.leakType()), p.modelRateSwitch(), int(p.gasMode()), p.customParameters()};
}

// The name must be that of a child of exactly this label type: findChild returns null for an
// unknown name or another type, and the result is used at once.
QString text(const AnalysisDockWidget &dock, const char *name)
{
    return dock.findChild<ElideLabelBasedLabel *>(name)->fullText();
}

// Asks whether the widget would be visible if the dock were, so it works for a dock that was never
// shown. Plain isVisible() would be false for each child of such a dock.
bool shown(const AnalysisDockWidget &dock, const char *name)
{
    return dock.findChild<QWidget *>(name)->isVisibleTo(&dock);
}

class AnalysisDockTest : public ::testing::Test
{
protected:
    // Puts the three units at a known start before each fixture test: metres, bar and L/min. Other
    // settings, such as prices, formula, period and leak levels, are not touched here, so a test
    // that depends on them writes them itself.
    void SetUp() override
    {
        setInternational(SettingKeys::kLengthUnit, 0);
        setInternational(SettingKeys::kPressureUnit, 1);
        setInternational(SettingKeys::kLeakingUnit, 0);
    }
    // Each call takes the next number for the file name, so several samples in one test do not
    // overwrite each other. The tests use mode 0 for partial discharge and mode 1 for gas leak.
    AudioPicture *load(int detectMode)
    {
        return load(samples.picture(QString("p%1.jpeg").arg(count++), "2024:05:17 09:30:00", detectMode));
    }
    AudioPicture *load(const QString &path)
    {
        auto *picture = new AudioPicture;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a pointer.
        EXPECT_TRUE(AudioPubicFunc::loadPictureFile(path, picture));
        picture->assignNewId();
        pictures << picture;
        return picture;
    }

    // A canned-gas sample with its own price per volume unit.
    AudioPicture *loadCanned(double ownPrice)
    {
        AudioPicture *picture = load(1);
        picture->setGasMode(AudioPicture::GasCanned);
        picture->setCustomParameters(true);
        // Works on a copy of the record and hands it back through the setter, so the fields not
        // mentioned keep what the file gave them. The tests below change records in the same way.
        AicGasLeakParam record = *picture->gasLeakParam();
        record.gasPrice = ownPrice;
        picture->setGasLeakParam(record);
        return picture;
    }
    // Hands every picture loaded so far to the manager, once.
    void publish() { samples.manager().resetPictures(pictures); }

    WorkspaceSamples samples;
    // Kept in load order and passed on as a whole by publish(), so pictures have to be loaded
    // before that call to reach the manager.
    QList<AudioPicture *> pictures;
    int count = 0;
};

} // namespace

TEST(ParameterValidator, RefusesNumbersAboveTheTopWhileTyping)
{
    struct Row { double bottom; double top; int decimals; const char *input; QValidator::State state; };
    // 9999999.5 has no more whole digits than the top, yet must be refused outright, and 12345678
    // has one digit too many. With one decimal allowed, 0.05 is refused, while 0.0 lies below the
    // bottom of 0.1 and stays Intermediate. Empty input is Intermediate too, so a field can be
    // cleared before retyping.
    const Row rows[] = {
        {0, 9999999, 4, "9999999.5", QValidator::Invalid},
        {0, 9999999, 4, "9999999", QValidator::Acceptable},
        {0, 9999999, 4, "", QValidator::Intermediate},
        {0, 9999999, 4, "12345678", QValidator::Invalid},
        {0.1, 99999, 1, "0.05", QValidator::Invalid},
        {0.1, 99999, 1, "0.0", QValidator::Intermediate},
        {0.1, 99999, 1, "0.5", QValidator::Acceptable},
    };
    for (const Row &row : rows) {
        AudioParameterDoubleValidator validator(row.bottom, row.top, row.decimals);
        // Standard notation keeps exponents out; QDoubleValidator's default is scientific
        // notation, which would let an "e" through.
        validator.setNotation(QDoubleValidator::StandardNotation);
        // The C locale fixes the point as the decimal separator, so the rows give the same states
        // on a machine with another system locale.
        validator.setLocale(QLocale::c());
        QString input = row.input;
        // validate() takes both the text and the cursor position by non-const reference, hence the
        // named variables instead of temporaries.
        int pos = input.size();
        EXPECT_EQ(validator.validate(input, pos), row.state) << row.input;
    }
}

TEST(ParameterValidator, ALocaleCommaReadsAsZeroAndStaysIntermediate)
{
    // The same amount that is Invalid with a point in the C locale, 9999999.5, is only
    // Intermediate when written with a German comma. An amount inside the range, 12,5, is still
    // Acceptable.
    AudioParameterDoubleValidator validator(0, 9999999, 4);
    validator.setNotation(QDoubleValidator::StandardNotation);
    validator.setLocale(QLocale(QLocale::German, QLocale::Germany));
    QString input = "9999999,5";
    int pos = input.size();
    EXPECT_EQ(validator.validate(input, pos), QValidator::Intermediate);
    input = "12,5";
    EXPECT_EQ(validator.validate(input, pos), QValidator::Acceptable);
}

TEST(GasLeakFields, ConversionsAndLimitsOfThePanel)
{
    // The stored units are metres and kPa; a ShownNumber converts between them and the unit on the
    // page. The upper limit of 150 m is 492.126 ft, since 150 / 0.3048 is about 492.126.
    const ShownNumber metres = ShownNumber::distance(0);
    const ShownNumber feet = ShownNumber::distance(1);
    const ShownNumber psi = ShownNumber::pressure(UnitsSystem::PressurePsi);
    EXPECT_EQ(metres.limits().upper, 150);
    EXPECT_EQ(feet.limits().upper, 492.126);
    EXPECT_EQ(feet.toStored(492.126), 492.126 * 0.3048);
    // A length unit outside the known ones gives an upper limit of 0 instead of borrowing the
    // range of another unit.
    EXPECT_EQ(ShownNumber::distance(7).limits().upper, 0);
    EXPECT_EQ(psi.toStored(3), 3 / 0.145);
    EXPECT_EQ(psi.text(3 / 0.145), AudioPubicFunc::numberText(3.0, 1));
    // 1 kPa is 0.145 psi, below the lowest psi value the panel shows, so the text is raised to the
    // limit of 0.8. The next check has 50 kPa, which is 0.05 MPa and reads 0.1.
    EXPECT_EQ(psi.text(1), AudioPubicFunc::numberText(0.8, 1));
    EXPECT_EQ(ShownNumber::pressure(UnitsSystem::PressureMPa).text(50), AudioPubicFunc::numberText(0.1, 1));
    EXPECT_EQ(psi.limits().lower, 0.8);
    // A price per volume unit is divided by the litres in that unit: 2.0 per cubic metre is 2.0 /
    // 1000 = 0.002 per litre, and a cubic foot holds 28.316846592 litres.
    EXPECT_DOUBLE_EQ(UnitsSystem::pricePerLitre(2.0, UnitsSystem::LeakingCubicMetrePerMinute), 0.002);
    EXPECT_DOUBLE_EQ(UnitsSystem::pricePerLitre(28.316846592, UnitsSystem::LeakingCFM), 1.0);
}

// The leak rate in the leaking unit with that unit's decimals, and the level of the amount as shown.
TEST_F(AnalysisDockTest, LeakRateTextsInEveryUnit)
{
    AudioPicture *picture = load(1);
    // With the model rate off, the text has to come from the rate written into the record below.
    picture->setModelRateSwitch(false);
    // The record holds mL/min, and each unit has its own number of decimals: one for L/min, three
    // for CFM, four for m³/min. So 2500 reads 2.5 L/min or 0.0025 m³/min, as 2500 / 1000000 =
    // 0.0025.
    const struct
    {
        int unit;
        std::int32_t sccm;
        QString text;
    } rows[] = {
        {0, 2500, AudioPubicFunc::numberText(2.5, 1) + " L/min"},
        {2, 2500, AudioPubicFunc::numberText(0.0025, 4) + QString::fromUtf8(" m³/min")},
        {1, 56634, AudioPubicFunc::numberText(2.0, 3) + " CFM"}, // 2 CFM are 56633.69 mL/min
        {0, 1450, AudioPubicFunc::numberText(1.5, 1) + " L/min"}, // 1.45 rounds up, as read
    };
    for (const auto &row : rows) {
        setInternational(SettingKeys::kLeakingUnit, row.unit);
        AicGasLeakParam record = *picture->gasLeakParam();
        record.leakRate = row.sccm;
        picture->setGasLeakParam(record);
        // The inputs object is built anew in each round, after the unit and the record are in
        // place, so it cannot carry over an earlier rate or unit.
        EXPECT_EQ(GasLeakInputs(*picture).leakRateText(), row.text) << row.sccm;
    }
}

TEST_F(AnalysisDockTest, AFreshPageShowsTheDischargeSectionsEmpty)
{
    // No picture is handed over, so this is the state after construction alone: the discharge
    // sections are the default, and a value without data reads as two dashes rather than as 0%.
    AnalysisDockWidget dock;
    EXPECT_TRUE(shown(dock, "electricAnalysisResultSubWidget"));
    EXPECT_FALSE(shown(dock, "gasLeakingAnalysisParameterSubWidget"));
    EXPECT_FALSE(shown(dock, "gasLeakingAnalysisResultSubWidget"));
    EXPECT_EQ(text(dock, "floatingDischargeValueLabel"), QString("- -"));
}

TEST_F(AnalysisDockTest, ModesShowTheirSectionsAndMissingTypesReadZero)
{
    // Loaded before the dock is built, so the English texts are there when its labels are made.
    // The ASSERT stops the test early if the catalogue is missing, instead of letting each text
    // comparison fail.
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    AnalysisDockWidget dock;
    AudioPicture *discharge = load(0);
    AudioPicture *gasLeak = load(1);
    publish();
    AicPartialDischargeResult result;
    // Pairs of discharge type and percentage, not in type order. Type 4 gives the floating
    // discharge its 37%; no pair belongs to the creeping discharge, so that label has to read 0%
    // and not keep a placeholder.
    result.probabilities = {{4, 37}, {1, 20}, {2, 5}};
    discharge->setPartialDischargeResult(result);
    dock.updateAnalysisInfo(discharge);
    EXPECT_EQ(text(dock, "analysisModeValueLabel"), QString("Partial discharge"));
    EXPECT_EQ(text(dock, "floatingDischargeValueLabel"), QString("37%"));
    EXPECT_EQ(text(dock, "creepingDischargeValueLabel"), QString("0%"));
    EXPECT_EQ(text(dock, "samplingRateValueLabel"), QString("192 ksps"));

    // The same dock goes from a discharge picture to a gas-leak one, so sections opened for the
    // first must be closed again, not merely left out.
    dock.updateAnalysisInfo(gasLeak);
    EXPECT_EQ(text(dock, "analysisModeValueLabel"), QString("Gas leak"));
    EXPECT_FALSE(shown(dock, "electricAnalysisResultSubWidget"));
    EXPECT_FALSE(shown(dock, "pdDistanceValueLabel"));
    EXPECT_TRUE(shown(dock, "gasLeakingAnalysisParameterSubWidget"));
}

TEST_F(AnalysisDockTest, ShowingAPictureInAnyUnitNeverChangesIt)
{
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    picture->setPressure(50);
    picture->setDistance(2.345f);
    picture->setLeakType(1);
    // Taken after the setters, so it holds the values as the picture keeps them.
    const PictureInputs before = inputsOf(*picture);
    // Runs all 15 pairs of pressure and length unit. Rounding is the danger: 50 kPa reads 0.1 in
    // MPa, and writing that text back would store 100 kPa.
    for (int pressureUnit = 1; pressureUnit <= 5; ++pressureUnit) {
        for (int lengthUnit = 0; lengthUnit <= 2; ++lengthUnit) {
            setInternational(SettingKeys::kPressureUnit, pressureUnit);
            setInternational(SettingKeys::kLengthUnit, lengthUnit);
            dock.updateAnalysisInfo(picture);
            // Called on top of the update because a unit change reaches an open page through these
            // slots, and they too must only rewrite texts.
            dock.onPressureUnitChanged();
            dock.onDistanceUnitChanged();
            EXPECT_TRUE(inputsOf(*picture) == before) << "pressure unit " << pressureUnit << " length " << lengthUnit;
        }
    }
}

TEST_F(AnalysisDockTest, TypedDistancesAreClampedAndStoredAtFullPrecision)
{
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    dock.updateAnalysisInfo(picture);
    auto *edit = dock.findChild<QLineEdit *>("gasLeakingDistanceLineEdit");
    struct Row { int unit; QString typed; QString shown; float metres; };
    // 200 m comes down to 150, and 500 ft to 492.126 ft. The field then shows one decimal, but the
    // stored metres come from 492.126 * 0.3048 and not from the shown 492.1. Empty input becomes
    // the lower limit of 0.3 m, and 12.5 ft lies in range and is stored as 3.81 m.
    const Row rows[] = {
        {0, "200", AudioPubicFunc::numberText(150, 1), 150.0f},
        {1, "500", AudioPubicFunc::numberText(492.126, 1), float(492.126 * 0.3048)},
        {0, "", AudioPubicFunc::numberText(0.3, 1), 0.3f},
        {1, AudioPubicFunc::numberText(12.5, 1), AudioPubicFunc::numberText(12.5, 1), float(12.5 * 0.3048)},
    };
    for (const Row &row : rows) {
        setInternational(SettingKeys::kLengthUnit, row.unit);
        // setText is not held back by a validator, so values out of range get in and the clamping
        // has to happen in the slot called next.
        edit->setText(row.typed);
        dock.onDistanceHasBeenEdited();
        EXPECT_EQ(edit->text(), row.shown) << row.typed.toStdString();
        EXPECT_EQ(picture->distance(), row.metres) << row.typed.toStdString();
    }
}

// Enter takes a typed distance or pressure and closes the field, as the edit button does.
TEST_F(AnalysisDockTest, EnterCommitsTheDistanceAndThePressure)
{
    setInternational(SettingKeys::kLengthUnit, 0);
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    dock.updateAnalysisInfo(picture);
    // A real, exposed window is needed here: the test sends keys to the focused field and uses
    // isVisible(), which is false while the dock is hidden.
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // A negative expected value means that only a change is checked, not the exact result. The
    // pressure row uses this, while the distance row names its value of 7.5 m.
    struct Row { const char *button; const char *edit; QString typed; std::function<double()> stored; double expected; };
    const Row rows[] = {
        {"gasLeakingDistanceEditButton", "gasLeakingDistanceLineEdit", AudioPubicFunc::numberText(7.5, 1),
         [picture] { return double(picture->distance()); }, 7.5},
        {"pressureEditButton", "pressureLineEdit", QStringLiteral("250"), [picture] { return picture->pressure(); }, -1},
    };
    for (const Row &row : rows) {
        const double before = row.stored();
        dock.findChild<QPushButton *>(row.button)->click();
        auto *edit = dock.findChild<QLineEdit *>(row.edit);
        ASSERT_TRUE(edit->isVisible()) << row.edit;
        edit->setFocus();
        // The field opens with the current value in it; selecting that first makes the typed keys
        // replace it instead of adding to it.
        edit->selectAll();
        QTest::keyClicks(edit, row.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_FALSE(edit->isVisible()) << row.edit << ": Enter closes the field";
        if (row.expected >= 0)
            EXPECT_DOUBLE_EQ(row.stored(), row.expected) << row.edit;
        else
            EXPECT_NE(row.stored(), before) << row.edit << ": Enter took the typed value";
    }
}

TEST_F(AnalysisDockTest, TheLossUsesThePicturesOwnPriceSourceWhileThePanelIsHidden)
{
    // The global price of 1.0 differs from the picture's own 5.0 on purpose. A canned-gas loss is
    // proportional to the price, so taking the wrong source would give a fifth of the expected
    // cost.
    setInternational(SettingKeys::kGasPrice, 1.0);
    AudioPicture *custom = loadCanned(5.0);

    AudioPicture *reference = load(1);
    reference->setGasMode(AudioPicture::GasCanned);
    reference->setCustomParameters(false);
    // Computes the expected cost without a dock: the same kind of sample with the same rate, given
    // the price of 5.0 directly.
    reference->applyGasPrice(5.0);
    publish();

    AnalysisDockWidget dock;
    dock.hide();
    dock.updateAnalysisInfo(custom);
    EXPECT_DOUBLE_EQ(custom->gasLeakParam()->cost, reference->gasLeakParam()->cost);
    // Without this check, two costs of zero would pass the comparison above.
    EXPECT_NE(custom->gasLeakParam()->cost, 0);
}

TEST_F(AnalysisDockTest, GasLeakPageFillsFromASamplePicture)
{
    keldratest::EnglishCatalogue english;
    AudioPicture *picture = load(1);
    publish();
    AnalysisDockWidget dock;
    dock.resize(535, 855);
    dock.updateAnalysisInfo(picture);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // When this environment variable names a folder, a picture of the page is saved there for
    // viewing. The checks are the same with or without it.
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    if (!folder.isEmpty())
        dock.grab().save(folder + "/analysis_dock_gas_leak.png");
    EXPECT_EQ(dock.findChild<QComboBox *>("leakingTypeValueComboBox")->itemText(2), QString("Metal pipe"));
    EXPECT_EQ(text(dock, "uneditableDistanceLabel"), AudioPubicFunc::distanceText(picture->distance()));
    EXPECT_EQ(text(dock, "pressureLabel"),
              ShownNumber::pressure(UnitsSystem::PressureBar).text(picture->pressure()) + " "
                  + UnitsSystem::pressureUnitName(UnitsSystem::PressureBar));
    EXPECT_TRUE(text(dock, "leakingStasticsValueLabel").endsWith("L/min"));
}

TEST_F(AnalysisDockTest, CustomRowsFollowTheGasModeAndTheFormula)
{
    // The choice between own and global parameters, the block of custom rows, and the single
    // fields are checked apart. Canned gas needs a gas price, compressed air an electricity price
    // and a power ratio. The last case shows that the air formula has no effect on canned gas:
    // with formula index 2 its choice and rows stay visible.
    const struct
    {
        AudioPicture::GasMode mode;
        bool custom;
        int formula;
        bool choice, rows, gasPrice, electric;
    } cases[] = {
        {AudioPicture::GasCanned, true, 0, true, true, true, false},
        {AudioPicture::GasCompressedAir, true, 0, true, true, false, true},
        {AudioPicture::GasCanned, false, 0, true, false, false, false},
        {AudioPicture::GasCompressedAir, false, 0, true, false, false, false},
        // Formulas 2 and 3 take no per-picture price: neither the choice nor the rows show.
        {AudioPicture::GasCompressedAir, true, 1, false, false, false, false},
        {AudioPicture::GasCompressedAir, true, 2, false, false, false, false},
        {AudioPicture::GasCanned, true, 2, true, true, true, false},
    };
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " custom " << c.custom << " formula " << c.formula);
        setInternational(SettingKeys::kCompressedAirFormula, c.formula);
        picture->setGasMode(c.mode);
        picture->setCustomParameters(c.custom);
        dock.updateAnalysisInfo(picture);
        EXPECT_EQ(shown(dock, "parameterChooseWidget"), c.choice);
        EXPECT_EQ(shown(dock, "customParameterWidget"), c.rows);
        EXPECT_EQ(shown(dock, "gasPriceValueLineEdit"), c.gasPrice);
        EXPECT_EQ(shown(dock, "gasPriceKeyLabel"), c.gasPrice);
        EXPECT_EQ(shown(dock, "electricPriceValueLineEdit"), c.electric);
        EXPECT_EQ(shown(dock, "systemPowerRatioValueLineEdit"), c.electric);
        EXPECT_EQ(shown(dock, "systemPowerRatioKeyLabel"), c.electric);
    }
    // SetUp does not cover the formula, so it is put back to 0 for the tests that follow.
    setInternational(SettingKeys::kCompressedAirFormula, 0);
}

TEST_F(AnalysisDockTest, CurrencyChangeReformatsPricesAndMoneyButNotTheCarbonDioxide)
{
    // A default-constructed QLocale is a copy of the current default, which is restored at the
    // end. The US locale in between makes the grouped text "1,234.5" predictable.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setInternational(SettingKeys::kCurrencyUnit, InternationalSetting::CurrencyEUR);
    setInternational(SettingKeys::kCalcPeriod, 0);
    setInternational(SettingKeys::kCompressedAirFormula, 0);
    // The compressed-air loss is zero without a running time, and the check that the cost is above
    // zero needs a real amount.
    setInternational(SettingKeys::kRunningTime, 8760.0);
    AudioPicture *picture = load(1);
    picture->setGasMode(AudioPicture::GasCompressedAir);
    picture->setCustomParameters(true);
    AicGasLeakParam record = *picture->gasLeakParam();
    record.electricPrice = 1234.5;
    record.systemPowerRatio = 6.5;
    picture->setGasLeakParam(record);
    publish();
    AnalysisDockWidget dock;
    dock.updateAnalysisInfo(picture);
    auto *electric = dock.findChild<Zorvik::CFixedContentLineEdit *>("electricPriceValueLineEdit");
    auto *gas = dock.findChild<Zorvik::CFixedContentLineEdit *>("gasPriceValueLineEdit");
    // Leaves the field in a form that the page itself would not show, so the grouped text expected
    // later proves that the currency slot rewrote it.
    electric->setText("1234.5"); // as typed, without the group separator
    const double cost = picture->gasLeakParam()->cost;
    const QString carbon = text(dock, "carbonDioxideDischargeValueLabel");
    ASSERT_GT(cost, 0);
    EXPECT_TRUE(text(dock, "lossMoneyValueLabel").endsWith("EUR/year"));

    const UnitItemList currencies = InternationalSetting::currencyList();
    // Looks the currency up by the start of its name to get its id. The ASSERT after it must come
    // before the iterator is dereferenced, as a missing entry gives end().
    const auto usd = std::find_if(currencies.begin(), currencies.end(),
                                  [](const UnitItem &item) { return item.name.startsWith("USD-"); });
    ASSERT_NE(usd, currencies.end());
    setInternational(SettingKeys::kCurrencyUnit, usd->id);
    // A currency change only relabels: there is no exchange rate, so 1234.5 stays 1234.5 and the
    // cost keeps its value while the unit texts go from EUR to USD. The CO2 text must not move at
    // all.
    dock.onCurrencyUnitChanged();
    EXPECT_EQ(electric->text(), "1,234.5");
    EXPECT_EQ(electric->labelText(), "USD/kWh");
    EXPECT_EQ(gas->labelText(), "USD/L");
    EXPECT_EQ(text(dock, "lossMoneyValueLabel"), costPerPeriodText(cost));
    EXPECT_TRUE(text(dock, "lossMoneyValueLabel").endsWith("USD/year"));
    EXPECT_EQ(picture->gasLeakParam()->cost, cost);
    EXPECT_EQ(text(dock, "carbonDioxideDischargeValueLabel"), carbon);
    setInternational(SettingKeys::kCurrencyUnit, InternationalSetting::CurrencyEUR);
    setInternational(SettingKeys::kRunningTime, 0.0);
    QLocale::setDefault(previous);
}

// 2000 sccm of canned gas at 2.0 per volume unit: the rate, its level (taken from the amount as
// shown), the price label and the price per litre follow the leak-rate unit.
TEST_F(AnalysisDockTest, LeakUnitChangeRetextsTheRateLevelAndCannedPrice)
{
    // Each group is a level with its lower and upper bound in mL/min. The rate of 2000 used below
    // lies exactly on the border between levels 2 and 3, which lets the rounding of the shown
    // amount decide.
    LocationsSetting().setValue(SettingKeys::kLeakLevelData,
                                "1,0,1000;2,1000,2000;3,2000,4000;4,4000,6000;5,6000,9999000");
    setInternational(SettingKeys::kGasPrice, 2.0);
    AudioPicture *picture = load(1);
    picture->setGasMode(AudioPicture::GasCanned);
    picture->setCustomParameters(false);
    picture->setModelRateSwitch(false);
    AicGasLeakParam record = *picture->gasLeakParam();
    record.leakRate = 2000;
    picture->setGasLeakParam(record);
    publish();
    AnalysisDockWidget dock;
    dock.updateAnalysisInfo(picture);
    // 2000 mL/min is 0.0706 CFM and reads 0.071, which is about 2010 mL/min and so level 3. In the
    // other two units the shown amount is exactly 2000, which still belongs to level 2. The global
    // price stays 2.0 but counts per unit of volume shown, so the price per litre differs in each
    // case.
    const struct
    {
        int unit;
        QString rate;
        int level;
        const char *priceLabel;
        double pricePerLitre;
    } cases[] = {
        {1, AudioPubicFunc::numberText(0.071, 3) + " CFM", 3, "EUR/CF", 2.0 / 28.316846592},
        {2, AudioPubicFunc::numberText(0.002, 4) + QString::fromUtf8(" m³/min"), 2, "EUR/m\xc2\xb3", 2.0 / 1000},
        {0, AudioPubicFunc::numberText(2.0, 1) + " L/min", 2, "EUR/L", 2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        setInternational(SettingKeys::kLeakingUnit, c.unit);
        // Called without the old and new unit, so the number of the price is left alone and only
        // its meaning changes with the unit.
        dock.onLeakingStasticsUnitChanged();
        EXPECT_EQ(text(dock, "leakingStasticsValueLabel"), c.rate);
        EXPECT_EQ(text(dock, "leakingLevelValueLabel"), QString::number(c.level));
        EXPECT_EQ(picture->gasLeakParam()->leakLevel, c.level);
        EXPECT_EQ(dock.findChild<Zorvik::CFixedContentLineEdit *>("gasPriceValueLineEdit")->labelText(),
                  QString::fromUtf8(c.priceLabel));
        // The power ratio has a fixed unit, kW per m³/min, and its label must not follow the
        // leak-rate unit.
        EXPECT_EQ(dock.findChild<Zorvik::CFixedContentLineEdit *>("systemPowerRatioValueLineEdit")->labelText(),
                  QString::fromUtf8("kW/(m\xc2\xb3/min)"));
        // The cost uses the exact rate of 2000, not the rounded one that sets the level: 2000 *
        // 2.0 / 1000 = 4.0 for litres, and 2000 * 0.002 / 1000 = 0.004 for cubic metres.
        EXPECT_DOUBLE_EQ(picture->gasLeakParam()->cost, 2000 * c.pricePerLitre / 1000);
    }
    LocationsSetting().setValue(SettingKeys::kLeakLevelData, QString());
}

// A file that asks for the model's rate while no model is installed (as in every build here): the
// page shows the rate the camera stored, its level and loss, and says why; the recalculation of a
// batch report gives the same figures. A picture without leak-model data needs no note.
TEST_F(AnalysisDockTest, WithoutItsModelAPictureShowsItsStoredRateAndSaysSo)
{
    keldratest::EnglishCatalogue english;
    LocationsSetting().setValue(SettingKeys::kLeakLevelData,
                                "1,0,1000;2,1000,2000;3,2000,4000;4,4000,6000;5,6000,9999000");
    setInternational(SettingKeys::kGasPrice, 2.0);
    setInternational(SettingKeys::kCalcPeriod, 0);
    keldratest::AcousticPicture file = keldratest::samplePicture({});
    // This switch in the file is what the loaded picture reports as modelRateSwitch(), which the
    // ASSERT further down confirms.
    file.extend->gasLeak->calibrationSwitch = 1;
    const QString path = samples.write("model_rate.jpeg", file);
    // Removed only after the first file has been written, so the two files differ in nothing but
    // this block. Swapping the steps would leave both without model data.
    file.extend->gasLeakRecording.reset();
    const QString bare = samples.write("no_model_data.jpeg", file);
    AudioPicture *shownPicture = load(path);
    // A second, separate picture from the same file, so that the recalculation below starts from
    // the stored values and not from what the dock has already computed.
    AudioPicture *reported = load(path);
    AudioPicture *withoutModelData = load(bare);
    for (AudioPicture *picture : pictures)
        picture->setGasMode(AudioPicture::GasCanned);
    publish();
    ASSERT_TRUE(shownPicture->modelRateSwitch());

    AnalysisDockWidget dock;
    dock.updateAnalysisInfo(shownPicture);
    // The camera stored 3500 mL/min: 3.5 L/min, level 3; at 2.0 per litre 7.0 per minute.
    EXPECT_EQ(text(dock, "leakingStasticsValueLabel"), AudioPubicFunc::numberText(3.5, 1) + " L/min");
    EXPECT_EQ(text(dock, "leakingLevelValueLabel"), "3");
    EXPECT_DOUBLE_EQ(shownPicture->gasLeakParam()->cost, 7.0);
    EXPECT_EQ(text(dock, "lossMoneyValueLabel"), costPerPeriodText(7.0));
    EXPECT_TRUE(shown(dock, "modelNotAvailableLabel"));
    EXPECT_EQ(dock.findChild<QLabel *>("modelNotAvailableLabel")->text(),
              "The leak-rate model is not installed: the rate stored in the picture is shown.");

    // False only reports that the model did not run. The level and the loss are still worked out
    // from the stored rate: 3500 / 1000 * 2.0 = 7.0, the same as on the page.
    EXPECT_FALSE(reported->recalcGasLoss()) << "the model cannot run";
    EXPECT_EQ(reported->leakRate(), 3500.0);
    EXPECT_DOUBLE_EQ(reported->gasLeakParam()->cost, 7.0);
    EXPECT_EQ(reported->gasLeakParam()->leakLevel, 3);

    // Editing the distance runs the model again: still not there, still said.
    dock.findChild<QPushButton *>("gasLeakingDistanceEditButton")->click();
    dock.findChild<QLineEdit *>("gasLeakingDistanceLineEdit")->setText("12.0");
    // The first click on this button opens the field and the second takes the text and closes it,
    // so the distance is stored here and not by setText.
    dock.findChild<QPushButton *>("gasLeakingDistanceEditButton")->click();
    EXPECT_FLOAT_EQ(shownPicture->distance(), 12.0f);
    EXPECT_TRUE(shown(dock, "modelNotAvailableLabel"));
    EXPECT_EQ(text(dock, "leakingStasticsValueLabel"), AudioPubicFunc::numberText(3.5, 1) + " L/min");

    // The rate is the same 3.5 L/min, which shows that the note depends on the model data in the
    // picture and not on the number.
    dock.updateAnalysisInfo(withoutModelData);
    EXPECT_FALSE(shown(dock, "modelNotAvailableLabel"));
    EXPECT_EQ(text(dock, "leakingStasticsValueLabel"), AudioPubicFunc::numberText(3.5, 1) + " L/min");
    LocationsSetting().setValue(SettingKeys::kLeakLevelData, QString());
}

// A picture's own gas price is per volume of the leak-rate unit, as the global one: when the unit
// goes from L/min to m³/min, 0.002 per litre becomes 2 per cubic metre on every picture, and the
// loss stays what it was.
TEST_F(AnalysisDockTest, APicturesOwnPriceFollowsTheLeakRateUnit)
{
    setInternational(SettingKeys::kGasPrice, 0.002);
    AudioPicture *current = loadCanned(0.002);
    // A second picture with its own price that stays off the page until the end, to show that the
    // conversion is not limited to the picture on display.
    AudioPicture *other = loadCanned(0.002);
    publish();
    AnalysisDockWidget dock;
    dock.updateAnalysisInfo(current);
    // 3500 mL/min at 0.002 per litre.
    const double cost = 3500 * 0.002 / 1000;
    EXPECT_DOUBLE_EQ(current->gasLeakParam()->cost, cost);

    // As the preference page does: the setting first, then the signal with both units.
    setInternational(SettingKeys::kLeakingUnit, 2);
    setInternational(SettingKeys::kGasPrice, 2.0);
    // With both units given, the pictures' own prices are converted: 0.002 per litre times 1000
    // litres is 2.0 per cubic metre. The loss stays the same, as 3500 mL are 0.0035 m³ and 0.0035
    // * 2.0 = 0.007.
    dock.onLeakingStasticsUnitChanged(UnitsSystem::LeakingLitrePerMinute, UnitsSystem::LeakingCubicMetrePerMinute);
    EXPECT_DOUBLE_EQ(current->gasLeakParam()->gasPrice, 2.0);
    EXPECT_DOUBLE_EQ(other->gasLeakParam()->gasPrice, 2.0);
    EXPECT_DOUBLE_EQ(current->gasLeakParam()->cost, cost);
    EXPECT_DOUBLE_EQ(dock.findChild<GroupSeparatorLineEdit *>("gasPriceValueLineEdit")->value(), 2.0);
    EXPECT_EQ(text(dock, "lossMoneyValueLabel"), costPerPeriodText(cost));
    // The price of this picture was converted while it was off the page; its cost is read only
    // after it has been shown.
    dock.updateAnalysisInfo(other);
    EXPECT_DOUBLE_EQ(other->gasLeakParam()->cost, cost);
}

// The picture file keeps neither the price source nor a picture's own prices: the page says so where
// they are entered, and choosing them marks no edit that a save could keep.
TEST_F(AnalysisDockTest, OwnPricesSayTheyAreNotStoredInTheFile)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    AudioPicture *picture = load(1);
    picture->setGasMode(AudioPicture::GasCanned);
    picture->setCustomParameters(false);
    picture->markEditsSaved(); // as after a save of the canned-gas choice
    publish();
    AnalysisDockWidget dock;
    dock.resize(400, 900);
    dock.show();
    dock.updateAnalysisInfo(picture);
    // Loading the picture into the page must not mark it as edited, or the last check on unsaved
    // edits would say nothing about the price source.
    ASSERT_FALSE(picture->hasUnsavedEdits());
    EXPECT_FALSE(shown(dock, "ownPricesNotStoredLabel"));

    auto *own = dock.findChild<QAbstractButton *>("customParameterRadioButton");
    // Clicks near the left edge instead of the centre, because a radio button reacts over its
    // indicator and text and not necessarily over its full width.
    QTest::mouseClick(own, Qt::LeftButton, {}, QPoint(5, own->height() / 2));
    ASSERT_TRUE(picture->customParameters());
    auto *gas = dock.findChild<QLineEdit *>("gasPriceValueLineEdit");
    gas->setFocus();
    gas->selectAll();
    QTest::keyClicks(gas, "7.5");
    // No Enter and no change of focus comes before this check: the typed price reaches the picture
    // while the keys are being pressed.
    EXPECT_EQ(picture->gasPrice(), 7.5);
    EXPECT_TRUE(shown(dock, "ownPricesNotStoredLabel"));
    EXPECT_TRUE(dock.findChild<QLabel *>("ownPricesNotStoredLabel")->text().contains("a save does not keep them"));
    EXPECT_FALSE(picture->hasUnsavedEdits());

    auto *settings = dock.findChild<QAbstractButton *>("globalParameterRadioButton");
    QTest::mouseClick(settings, Qt::LeftButton, {}, QPoint(5, settings->height() / 2));
    EXPECT_FALSE(shown(dock, "ownPricesNotStoredLabel"));
}

// A person who opens a field with its pencil and closes it again, in whatever units the settings
// showed it and changed to meanwhile, changes nothing: the stored value stays exact and the picture
// is not marked unsaved. 10 kPa in psi reads 1.5 (1.4504...), though 0.145 * 10 is stored just
// below 1.45.
TEST_F(AnalysisDockTest, AFieldOpenedAndClosedUnchangedKeepsItsStoredValueInEveryUnitPair)
{
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    dock.resize(535, 855);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // One row per editable field, with functions to store, to read and to announce a unit change,
    // so that the same loop serves pressure in kPa and distance in metres.
    struct Field
    {
        const char *button;
        const char *key;
        QList<int> units;
        QList<double> stored;
        std::function<void(double)> store;
        std::function<double()> read;
        std::function<void()> unitChanged;
    };
    // The values are chosen so that rounding or clamping on close would show. 10 kPa reads 1.5
    // psi, and 1.5 / 0.145 would store about 10.34. A distance of 0.2 m lies below the lower limit
    // of 0.3 for typed input, and 0.5 kPa is far below 0.8 psi.
    const Field fields[] = {
        {"pressureEditButton", "kPressureUnit", {1, 2, 3, 4, 5}, {10, 3, 123.456, 0.5},
         [picture](double v) { picture->setPressure(v); }, [picture] { return picture->pressure(); },
         [&dock] { dock.onPressureUnitChanged(); }},
        {"gasLeakingDistanceEditButton", "LengthUnit", {0, 1, 2}, {2.345, 0.2, 149.99, 7.77},
         [picture](double v) { picture->setDistance(float(v)); }, [picture] { return double(picture->distance()); },
         [&dock] { dock.onDistanceUnitChanged(); }},
    };
    for (const Field &field : fields) {
        auto *pencil = dock.findChild<QPushButton *>(field.button);
        for (int shownUnit : field.units) {
            // Includes pairs where both units are equal, which is the plain case of opening and
            // closing. In all that is 5 * 5 * 4 = 100 rounds for the pressure and 3 * 3 * 4 = 36
            // for the distance.
            for (int changedUnit : field.units) {
                for (double value : field.stored) {
                    setInternational(field.key, shownUnit);
                    field.store(value);
                    // Read back instead of using the row's value, since a distance is narrowed to
                    // float when stored and 2.345 as a double would not compare equal.
                    const double stored = field.read();
                    dock.updateAnalysisInfo(picture);
                    // Clears any mark left by storing the test value, so the check at the end of
                    // the round speaks only of opening and closing the field.
                    picture->markEditsSaved();
                    ASSERT_TRUE(pencil->isVisible()) << field.button;
                    QTest::mouseClick(pencil, Qt::LeftButton);
                    // The unit changes while the field is open, so the text it was opened with and
                    // the unit it is closed in no longer belong together.
                    setInternational(field.key, changedUnit);
                    field.unitChanged();
                    QTest::mouseClick(pencil, Qt::LeftButton);
                    EXPECT_EQ(field.read(), stored) << field.button << " " << value << " shown in unit " << shownUnit
                                                    << ", then " << changedUnit;
                    EXPECT_FALSE(picture->hasUnsavedEdits()) << field.button << " " << value << " unit "
                                                             << shownUnit << ", then " << changedUnit;
                }
            }
        }
    }
    setInternational(SettingKeys::kPressureUnit, 5);
    picture->setPressure(10);
    dock.updateAnalysisInfo(picture);
    EXPECT_EQ(text(dock, "pressureLabel"), AudioPubicFunc::numberText(1.5, 1) + " psi");
}

// The same for a picture's own prices and power ratio in every leak-rate unit: a digit erased and
// typed again leaves the field as it was shown, and the stored value keeps the digits the field
// does not show.
TEST_F(AnalysisDockTest, APriceRetypedAsShownKeepsItsStoredDigits)
{
    setInternational(SettingKeys::kCompressedAirFormula, 0);
    AudioPicture *picture = load(1);
    // The price fields are visible only for a picture with its own parameters, and the test types
    // into them.
    picture->setCustomParameters(true);
    publish();
    AnalysisDockWidget dock;
    dock.resize(535, 855);
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    // Serves only as a place to move the focus to, so that the price field loses it and finishes
    // editing.
    auto *other = dock.findChild<QComboBox *>("leakingTypeValueComboBox");
    // The pointer to member picks which field of the leak record a row writes and compares, so one
    // loop covers three different values.
    struct Row
    {
        AudioPicture::GasMode mode;
        const char *edit;
        double AicGasLeakParam::*value;
        double stored;
    };
    // Numbers with more digits than a field shows, such as 1/3 or 2.0 / 28.316846592. If the shown
    // text were stored instead, the exact comparison at the end would fail.
    const Row rows[] = {
        {AudioPicture::GasCanned, "gasPriceValueLineEdit", &AicGasLeakParam::gasPrice, 1.0 / 3},
        {AudioPicture::GasCanned, "gasPriceValueLineEdit", &AicGasLeakParam::gasPrice, 2.0 / 28.316846592},
        {AudioPicture::GasCompressedAir, "electricPriceValueLineEdit", &AicGasLeakParam::electricPrice, 0.123456789},
        {AudioPicture::GasCompressedAir, "systemPowerRatioValueLineEdit", &AicGasLeakParam::systemPowerRatio,
         0.12345678},
    };
    for (int unit : {0, 1, 2}) {
        setInternational(SettingKeys::kLeakingUnit, unit);
        for (const Row &row : rows) {
            picture->setGasMode(row.mode);
            AicGasLeakParam record = *picture->gasLeakParam();
            record.*row.value = row.stored;
            picture->setGasLeakParam(record);
            dock.updateAnalysisInfo(picture);
            auto *edit = dock.findChild<QLineEdit *>(row.edit);
            ASSERT_TRUE(edit->isVisible()) << row.edit;
            const QString shownText = edit->text();
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End);
            const QString last = shownText.right(1);
            // For a moment the field holds a shorter number, which is a different price. Typing
            // the digit again must bring back the full stored value and not just the number that
            // can be read in the field.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, last);
            other->setFocus();
            EXPECT_EQ(edit->text(), shownText) << row.edit;
            EXPECT_EQ((*picture->gasLeakParam()).*row.value, row.stored) << row.edit << " unit " << unit;
        }
    }
}

// The fields take what their unit allows: 5000 mm is a distance of 5 m, 8000 inH2O a pressure; the
// range of metres and kPa must not refuse them as too many digits.
TEST_F(AnalysisDockTest, TheFieldsAcceptTheWholeRangeOfTheirUnit)
{
    AnalysisDockWidget dock;
    AudioPicture *picture = load(1);
    publish();
    dock.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dock));
    struct Row
    {
        const char *key;
        int unit;
        const char *button;
        const char *edit;
        QString typed;
        std::function<double()> stored;
        double expected;
    };
    const auto distance = [picture] { return double(picture->distance()); };
    const auto pressure = [picture] { return picture->pressure(); };
    // 5000 mm and 8000 inH2O have more digits than the same amounts need in metres or the range in
    // kPa would suggest: 5000 mm is 5 m, and 8000 * 0.248756 is about 1990 kPa. The 400 ft row
    // goes through float because the picture stores its distance as one, and 121.92 has no exact
    // float.
    const Row rows[] = {
        {"LengthUnit", 2, "gasLeakingDistanceEditButton", "gasLeakingDistanceLineEdit", "5000", distance, 5.0},
        {"LengthUnit", 1, "gasLeakingDistanceEditButton", "gasLeakingDistanceLineEdit", "400", distance,
         double(float(400 * 0.3048))},
        {"kPressureUnit", 4, "pressureEditButton", "pressureLineEdit", "8000", pressure, 8000 * 0.248756},
        {"kPressureUnit", 2, "pressureEditButton", "pressureLineEdit", "1999", pressure, 1999},
    };
    for (const Row &row : rows) {
        setInternational(row.key, row.unit);
        // Comes after the unit is set, so the field takes its range from the new unit before it is
        // opened.
        dock.updateAnalysisInfo(picture);
        dock.findChild<QPushButton *>(row.button)->click();
        auto *edit = dock.findChild<QLineEdit *>(row.edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, row.typed);
        // Checked before Enter, because a refused key would already be missing here: 5000 would
        // read 500, for example.
        EXPECT_EQ(edit->text(), row.typed) << row.edit << " unit " << row.unit;
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(row.stored(), row.expected) << row.edit << " unit " << row.unit;
    }
}

// A fresh start has no prices nor running time: a zero loss that comes from them says what is not
// set and where to set it; a measured loss, or one whose inputs are set, reads as a plain number.
TEST_F(AnalysisDockTest, AZeroLossFromUnsetInputsSaysSo)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    AudioPicture *picture = load(1);
    publish();
    AnalysisDockWidget dock;
    dock.resize(400, 855);
    dock.show();
    const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
    int shot = 0;
    struct Row
    {
        AudioPicture::GasMode mode;
        bool own;
        double gasPrice, electricPrice, ratio, runningTime, co2Factor;
        const char *moneyNote; // empty: no note
        const char *co2Note;
    };
    // An own row takes its gas price from the table but leaves its own electricity price and ratio
    // at zero. In the last row this makes the money note name both, while the CO2 note names only
    // the specific power, as CO2 does not depend on the electricity price. Canned-gas rows expect
    // no CO2 note.
    const Row rows[] = {
        {AudioPicture::GasCanned, false, 0, 0, 0, 0, 0, "Not set: gas price; set it in Settings > Gas price.", ""},
        {AudioPicture::GasCanned, false, 2, 0, 0, 0, 0, "", ""},
        {AudioPicture::GasCanned, true, 0, 0, 0, 0, 0,
         "Not set: gas price; set it in this picture's own parameters above.", ""},
        {AudioPicture::GasCanned, true, 2, 0, 0, 0, 0, "", ""},
        {AudioPicture::GasCompressedAir, false, 0, 0.8, 0.1, 0, 0.5,
         "Not set: running time; set it in Settings > Compressed air.",
         "Not set: running time; set it in Settings > Compressed air."},
        {AudioPicture::GasCompressedAir, false, 0, 0.8, 0.1, 8000, 0, "",
         "Not set: CO2 per kWh; set it in Settings > Compressed air."},
        {AudioPicture::GasCompressedAir, false, 0, 0.8, 0.1, 8000, 0.5, "", ""},
        {AudioPicture::GasCompressedAir, true, 0, 0.8, 0.1, 8000, 0.5,
         "Not set: electricity price, specific power; set it in this picture's own parameters above.",
         "Not set: specific power; set it in this picture's own parameters above."},
    };
    for (const Row &row : rows) {
        setInternational(SettingKeys::kCompressedAirFormula, 0);
        // The price goes to one source and zero to the other. With an own price of 2 and a global
        // one of 0, a note drawn from the wrong source would appear where none is expected.
        setInternational(SettingKeys::kGasPrice, row.own ? 0.0 : row.gasPrice);
        // For own rows the global price and ratio are set to 1.0, so the missing values can only
        // be the picture's own.
        setInternational(SettingKeys::kElectricPrice, row.own ? 1.0 : row.electricPrice);
        setInternational(SettingKeys::kSystemPowerRatio, row.own ? 1.0 : row.ratio);
        setInternational(SettingKeys::kRunningTime, row.runningTime);
        setInternational(SettingKeys::kCarbonDioxideDischarge, row.co2Factor);
        picture->setGasMode(row.mode);
        picture->setCustomParameters(row.own);
        AicGasLeakParam record = *picture->gasLeakParam();
        record.gasPrice = row.own ? row.gasPrice : 0;
        record.electricPrice = 0;
        record.systemPowerRatio = 0;
        picture->setGasLeakParam(record);
        dock.updateAnalysisInfo(picture);
        if (!folder.isEmpty())
            dock.grab().save(QString("%1/analysis_dock_unset_%2.png").arg(folder).arg(shot++));
        const std::string trace = QString(" mode %1 own %2 time %3").arg(row.mode).arg(row.own).arg(row.runningTime).toStdString();
        // The value stays the plain amount; the note under it says why it is zero.
        EXPECT_EQ(text(dock, "lossMoneyValueLabel"), costPerPeriodText(picture->gasLeakParam()->cost)) << trace;
        const auto *moneyNote = dock.findChild<QLabel *>("lossMoneyNotSetLabel");
        // The first character of an empty string is the terminating zero, so this expects a
        // visible label exactly when the row has a text. isVisible() can be used because the dock
        // was shown above.
        EXPECT_EQ(moneyNote->isVisible(), *row.moneyNote != 0) << trace;
        EXPECT_EQ(moneyNote->text(), QString(row.moneyNote)) << trace;
        const auto *co2Note = dock.findChild<QLabel *>("carbonDioxideNotSetLabel");
        EXPECT_EQ(co2Note->isVisible(), *row.co2Note != 0) << trace;
        // The CO2 amount and the note's text are compared only for compressed air; for canned gas
        // it is enough that the note stays hidden.
        if (row.mode == AudioPicture::GasCompressedAir) {
            EXPECT_EQ(text(dock, "carbonDioxideDischargeValueLabel"),
                      carbonDioxidePerPeriodText(picture->gasLeakParam()->co2))
                << trace;
            EXPECT_EQ(co2Note->text(), QString(row.co2Note)) << trace;
        }
    }
}

// One name per thing with the reports: the gas modes and the CO2 mass per period come from the
// shared naming, in both languages.
TEST_F(AnalysisDockTest, TheDockNamesGasModesAndMassAsTheReportsDo)
{
    setInternational(SettingKeys::kCalcPeriod, 0);
    AudioPicture *picture = load(1);
    picture->setGasMode(AudioPicture::GasCompressedAir);
    publish();
    for (const char *language : {"en", "zh"}) {
        // Created before the dock in each round, so the dock is built in that language, and
        // destroyed after it, since locals go in reverse order.
        keldratest::LanguageCatalogue catalogue{QString(language)};
        ASSERT_TRUE(catalogue.loaded()) << language;
        AnalysisDockWidget dock;
        dock.updateAnalysisInfo(picture);
        EXPECT_EQ(dock.findChild<QAbstractButton *>("cannedGasRadioButton")->text(), gasKindText(0)) << language;
        EXPECT_EQ(dock.findChild<QAbstractButton *>("compressedGasRadioButton")->text(), gasKindText(1)) << language;
        EXPECT_EQ(text(dock, "carbonDioxideDischargeValueLabel"),
                  carbonDioxidePerPeriodText(picture->gasLeakParam()->co2))
            << language;
    }
    // The loop above only shows that the dock and the shared names agree, which would also hold if
    // both stayed untranslated. These rows pin the actual words in each language.
    const struct
    {
        const char *language;
        const char *canned;
        const char *compressed;
        const char *perYear;
    } names[] = {{"en", "Canned gas", "Compressed air", " kg/year"},
                 {"zh", "罐装气体", "压缩空气", " 千克/年"}};
    for (const auto &row : names) {
        keldratest::LanguageCatalogue catalogue{QString(row.language)};
        EXPECT_EQ(gasKindText(AudioPicture::GasCanned), QString::fromUtf8(row.canned));
        EXPECT_EQ(gasKindText(AudioPicture::GasCompressedAir), QString::fromUtf8(row.compressed));
        EXPECT_TRUE(carbonDioxidePerPeriodText(1).endsWith(QString::fromUtf8(row.perYear)))
            << carbonDioxidePerPeriodText(1).toStdString();
    }
}
