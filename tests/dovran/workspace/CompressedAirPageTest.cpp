/*
 * Checks the compressed-air settings page from the outside: stored settings go in, clicks and key
 * strokes drive the widgets, and the results are read from the fields, from the signals of TServer
 * and from the settings file. The page picks up its settings while it is built, so a test stores
 * its values first and then creates the page, or sends a change signal to one that already exists.
 * Signal counters likewise have to exist before the action they are meant to observe. The last
 * tests place the page inside the whole settings dialog and look at the signals sent on opening
 * and at where the save notices appear.
 */
#include "dovran/app/AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/shell/GroupSeparatorLineEdit.h"
#include "dovran/workspace/CompressedAirSettingWidget.h"
#include "dovran/workspace/ParameterSettingWidget.h"
#include "dovran/workspace/ParamWidgetItem.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "dovran/workspace/SettingDialog.h"
#include "dovran/workspace/WarningLevelSettingWidget.h"
#include "platform/zorvik/CNomalMessage.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleValidator>
#include <QFile>
#include <QGuiApplication>
#include <QIntValidator>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>

using Orlune::CompressedAirSettingWidget;
using Orlune::ParamWidgetItem;
using Orlune::TServer;
namespace Keys = Orlune::SettingKeys;

namespace {

// Counts the formula and parameter signals of TServer for as long as it lives.
struct GlobalSignals
{
    // Counting starts here, so signals sent earlier are not included. The counters are compared
    // with exact values, which makes the place where a test creates this object part of the test.
    GlobalSignals()
    {
        QObject::connect(TServer::instance, &TServer::signalGlobalFormulaChanged, &context, [this] { ++formula; });
        QObject::connect(TServer::instance, &TServer::signalGlobalParameterChanged, &context, [this] { ++parameter; });
    }
    // Receiver of both connections: when it is destroyed they are cut, so a later signal cannot
    // reach the counters of an object that is gone.
    QObject context;
    int formula = 0;
    int parameter = 0;
};

// The helpers find widgets by object name and use the results without a null check, so renaming a
// widget of the page breaks them at run time, not at compile time.
class CompressedAirPage : public apptest::FreshStoreTest
{
protected:
    // Commits at once, so a page created after the call sees the value. An existing page has to be
    // told by a signal of TServer.
    static void store(const QString &key, const QVariant &value)
    {
        Orlune::InternationalSetting setting;
        setting.setValue(key, value);
        setting.commit();
    }
    // The search starts at the row and not at the page, because the input has the same object name
    // in each row.
    static Orlune::GroupSeparatorLineEdit *field(CompressedAirSettingWidget &page, int row)
    {
        return page.row(row)->findChild<Orlune::GroupSeparatorLineEdit *>("inputLineEdit");
    }
    static QString text(CompressedAirSettingWidget &page, int row) { return field(page, row)->text(); }
    // Selecting first makes the keys replace the old text. Key strokes pass through the validator
    // as a user's would, whereas setText() would put in text that the validator refuses.
    static void type(CompressedAirSettingWidget &page, int row, const QString &text)
    {
        field(page, row)->selectAll();
        QTest::keyClicks(field(page, row), text);
    }
    // Asks the list item for its own hidden flag, which also works for a page that was never put
    // on screen; a widget's isVisible() would be false there.
    static bool shown(CompressedAirSettingWidget &page, int row)
    {
        return !page.findChild<QListWidget *>("paramsListWidget")->item(row)->isHidden();
    }
    // Rows come out in ascending order, so the lists they are compared with must be ascending too.
    static QList<int> shownRows(CompressedAirSettingWidget &page)
    {
        QList<int> rows;
        for (int row = 0; row < ParamWidgetItem::kRowCount; ++row)
            if (shown(page, row))
                rows << row;
        return rows;
    }
    // Formulas count from 0 as in the store, button names from 1: formula 2 clicks
    // formula3RadioButton.
    static void chooseFormula(CompressedAirSettingWidget &page, int formula)
    {
        QTest::mouseClick(page.findChild<QRadioButton *>(QString("formula%1RadioButton").arg(formula + 1)),
                          Qt::LeftButton);
    }
    static bool red(CompressedAirSettingWidget &page, int row)
    {
        return field(page, row)->modelColor(Zorvik::CLineEdit::ModelColorFrame) == QColor(Qt::red);
    }
    static bool saveEnabled(CompressedAirSettingWidget &page)
    {
        return page.findChild<QPushButton *>("saveButton")->isEnabled();
    }
    static void save(CompressedAirSettingWidget &page)
    {
        QTest::mouseClick(page.findChild<QPushButton *>("saveButton"), Qt::LeftButton);
    }
    // (bottom, top, decimals) of a row's validator; 0 decimals for an integer one.
    static std::tuple<double, double, int> accepted(CompressedAirSettingWidget &page, int row)
    {
        const QValidator *validator = field(page, row)->validator();
        if (const auto *number = qobject_cast<const QDoubleValidator *>(validator))
            return {number->bottom(), number->top(), number->decimals()};
        // A field with neither kind of validator yields -1 three times, which matches no expected
        // range, so the comparison fails instead of a null pointer being read.
        const auto *whole = qobject_cast<const QIntValidator *>(validator);
        return whole ? std::tuple<double, double, int>{whole->bottom(), whole->top(), 0}
                     : std::tuple<double, double, int>{-1, -1, -1};
    }
    QJsonObject stored() const
    {
        return apptest::readIniWithPython(apptest::settingsStoreFile())[Keys::kInternationalGroup].toObject();
    }
};

} // namespace

TEST_F(CompressedAirPage, OpensOnTheFirstFormulaWithTheDefaultsAndSignalsOnce)
{
    // Has to stand before the page, since the parameter signal is sent while the page is being
    // built.
    GlobalSignals emitted;
    CompressedAirSettingWidget page;
    EXPECT_EQ(emitted.parameter, 1);
    EXPECT_TRUE(page.findChild<QRadioButton *>("formula1RadioButton")->isChecked());
    EXPECT_EQ(page.findChild<QRadioButton *>("formula3RadioButton")->text(), "Formula 3");
    EXPECT_EQ(shownRows(page), (QList<int>{0, 1, 2, 3, 8}));
    struct Row
    {
        int row;
        const char *title;
        const char *text;
        const char *unit;
    };
    // The literals before A and B are split on purpose: a hex escape swallows all hex digits that
    // follow it, so an unsplit A or B would become part of the escape.
    const Row rows[] = {
        {ParamWidgetItem::RunningTime, "Running time (T) ", "0", "h/year"},
        {ParamWidgetItem::LeakRate, "Leak rate\xef\xbc\x88X\xef\xbc\x89", "From the measurement", ""},
        {ParamWidgetItem::ElectricPrice, "Electricity price\xef\xbc\x88" "A\xef\xbc\x89", "0", "EUR/kWh"},
        {ParamWidgetItem::SystemPowerRatio, "Specific power\xef\xbc\x88Y\xef\xbc\x89", "0", "kW/(m\xc2\xb3/min)"},
        {ParamWidgetItem::PowerConsumption, "Compressor power\xef\xbc\x88P\xef\xbc\x89", "0", "kW"},
        {ParamWidgetItem::CompressorDelivery, "Compressor delivery\xef\xbc\x88Q\xef\xbc\x89", "0.1", "L/min"},
        {ParamWidgetItem::CompressorPressure, "Compressor pressure\xef\xbc\x88p\xef\xbc\x89", "0", "bar"},
        {ParamWidgetItem::MotorEfficiency, "Motor efficiency\xef\xbc\x88\xce\xb7\xef\xbc\x89", "1", "%"},
        {ParamWidgetItem::CarbonDioxideFactor, "CO2 per kWh\xef\xbc\x88" "B\xef\xbc\x89", "0.78", "kg/kWh"},
    };
    // Rows that the first formula hides, such as the motor efficiency, are checked as well: they
    // must be filled in before a formula brings them up.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(page.row(r.row)->title(), QString::fromUtf8(r.title));
        EXPECT_EQ(text(page, r.row), QString::fromUtf8(r.text));
        EXPECT_EQ(field(page, r.row)->labelText(), QString::fromUtf8(r.unit));
    }
    EXPECT_FALSE(field(page, ParamWidgetItem::LeakRate)->isEnabled());
    EXPECT_FALSE(field(page, ParamWidgetItem::CarbonDioxideFactor)->toolTip().isEmpty());
}

TEST_F(CompressedAirPage, EachFormulaShowsItsRowsAndAnOutOfRangeFormulaShowsTheFirst)
{
    const struct
    {
        int stored;
        int checked;
        QList<int> rows;
    } cases[] = {
        {0, 0, {0, 1, 2, 3, 8}}, {1, 1, {0, 1, 2, 4, 5, 8}}, {2, 2, {0, 1, 2, 6, 7, 8}}, {7, 0, {0, 1, 2, 3, 8}},
    };
    for (const auto &c : cases) {
        // Stored before the page is built, which is when the formula is read. The last case, 7,
        // has no button and falls back to the first one.
        store(Keys::kCompressedAirFormula, c.stored);
        CompressedAirSettingWidget page;
        EXPECT_TRUE(page.findChild<QRadioButton *>(QString("formula%1RadioButton").arg(c.checked + 1))->isChecked())
            << c.stored;
        EXPECT_EQ(shownRows(page), c.rows) << c.stored;
    }
    // A save of the shown first formula replaces the value that had no button.
    GlobalSignals emitted;
    // The store still holds 7 from the last case while the page shows formula 0. Saving without
    // any click therefore counts as a change, from 7 to 0, and is announced.
    CompressedAirSettingWidget page;
    save(page);
    EXPECT_EQ(emitted.formula, 1);
    EXPECT_EQ(stored()["compressedAirFormula"].toString(), "0");
}

TEST_F(CompressedAirPage, RangesAndLabelsFollowTheUnits)
{
    struct Case
    {
        const QString &key;
        int unit;
        int row;
        std::tuple<double, double, int> range;
        const char *label;
    };
    // The upper limits of a quantity are one bound expressed in several units: 99999 L/min is
    // 99.999 m³/min, and 9990 bar is 999000 kPa or 999 MPa. The decimals grow with the size of the
    // unit for the delivery but stay at one for the pressure.
    const Case cases[] = {
        {Keys::kLeakingUnit, 0, ParamWidgetItem::CompressorDelivery, {0.1, 99999, 1}, "L/min"},
        {Keys::kLeakingUnit, 1, ParamWidgetItem::CompressorDelivery, {0.001, 3531.431, 3}, "CFM"},
        {Keys::kLeakingUnit, 2, ParamWidgetItem::CompressorDelivery, {0.0001, 99.999, 4}, "m\xc2\xb3/min"},
        {Keys::kLeakingUnit, 1, ParamWidgetItem::SystemPowerRatio, {0, 9999999, 4}, "kW/(m\xc2\xb3/min)"},
        {Keys::kLeakingUnit, 2, ParamWidgetItem::SystemPowerRatio, {0, 9999999, 4}, "kW/(m\xc2\xb3/min)"},
        {Keys::kPressureUnit, 1, ParamWidgetItem::CompressorPressure, {0, 9990, 1}, "bar"},
        {Keys::kPressureUnit, 2, ParamWidgetItem::CompressorPressure, {0, 999000, 1}, "kPa"},
        {Keys::kPressureUnit, 3, ParamWidgetItem::CompressorPressure, {0, 999, 1}, "MPa"},
        {Keys::kPressureUnit, 4, ParamWidgetItem::CompressorPressure, {0, 4015980, 1}, "inH2O"},
        {Keys::kPressureUnit, 5, ParamWidgetItem::CompressorPressure, {0, 144855, 1}, "psi"},
        {Keys::kCalcPeriod, 0, ParamWidgetItem::RunningTime, {0, 8760, 0}, "h/year"},
        {Keys::kCalcPeriod, 1, ParamWidgetItem::RunningTime, {0, 720, 0}, "h/month"},
        {Keys::kCalcPeriod, 2, ParamWidgetItem::RunningTime, {0, 24, 0}, "h/day"},
        {Keys::kCurrencyUnit, 44, ParamWidgetItem::ElectricPrice, {0, 9999999, 8}, "EUR/kWh"},
        {Keys::kCurrencyUnit, 44, ParamWidgetItem::PowerConsumption, {0, 99999, 1}, "kW"},
        {Keys::kCurrencyUnit, 44, ParamWidgetItem::MotorEfficiency, {1, 100, 0}, "%"},
        {Keys::kCurrencyUnit, 44, ParamWidgetItem::CarbonDioxideFactor, {0, 5, 2}, "kg/kWh"},
    };
    // Each unit reaches a page built before it was chosen, through the change signal.
    CompressedAirSettingWidget page;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " " + std::to_string(c.unit) + " row " + std::to_string(c.row));
        store(c.key, c.unit);
        // The pressure signal is sent for the leak, period and currency cases too, so the page has
        // to read all its units again on this one signal and not just the pressure unit.
        emit TServer::instance->signalPressureUnitChanged();
        EXPECT_EQ(accepted(page, c.row), c.range);
        EXPECT_EQ(field(page, c.row)->labelText(), QString::fromUtf8(c.label));
    }
}

TEST_F(CompressedAirPage, PreferenceChangesRelabelAndShowTheConvertedValues)
{
    // These values are stored while the default units apply, so the page starts with 8760 h/year,
    // 7 bar and 1500 L/min.
    store(Keys::kNewLang, int(QLocale::English));
    store(Keys::kRunningTime, 8760.0);
    store(Keys::kAirCompressorsPressure, 7.0);
    store(Keys::kAirCompressorsDisc, 1500.0);
    store(Keys::kSystemPowerRatio, 6.5);
    Orlune::PreferenceSettingWidget preferences;
    CompressedAirSettingWidget page;
    // Picks an entry by its visible text. An unknown text gives index -1, which clears the box
    // instead of choosing something.
    const auto choose = [&](const char *box, const QString &item) {
        auto *combo = preferences.findChild<QComboBox *>(box);
        combo->setCurrentIndex(combo->findText(item));
    };
    choose("leakingDurationUnitComboBox", "month");
    choose("pressureUnitComboBox", "kPa");
    choose("leakingUnitComboBox", QString::fromUtf8("m³/min"));
    // Confirming is what carries the three choices to the page, which was built before and is not
    // created again.
    QTest::mouseClick(preferences.findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
    EXPECT_EQ(text(page, ParamWidgetItem::RunningTime), "720");
    EXPECT_EQ(field(page, ParamWidgetItem::RunningTime)->labelText(), "h/month");
    EXPECT_EQ(std::get<1>(accepted(page, ParamWidgetItem::RunningTime)), 720);
    // 7 bar times 100 is 700 kPa; below, 1500 L/min divided by 1000 is 1.5 m³/min.
    EXPECT_EQ(text(page, ParamWidgetItem::CompressorPressure), "700");
    EXPECT_EQ(field(page, ParamWidgetItem::CompressorPressure)->labelText(), "kPa");
    EXPECT_EQ(text(page, ParamWidgetItem::CompressorDelivery), "1.5");
    // The specific power is per m³/min in every unit: neither relabelled nor converted.
    EXPECT_EQ(text(page, ParamWidgetItem::SystemPowerRatio), "6.5");
    EXPECT_DOUBLE_EQ(stored()["systemPowerRatio"].toString().toDouble(), 6.5);
}

// A validator treats a number below its minimum as unfinished input and lets it stand, because
// more digits may follow. The page therefore has to judge the value itself, mark the row and lock
// the save button.
TEST_F(CompressedAirPage, TooSmallDivisorTurnsItsRowRedAndLocksSaving)
{
    const struct
    {
        int formula;
        int row;
        const char *tooSmall;
        const char *enough;
    } cases[] = {
        {1, ParamWidgetItem::CompressorDelivery, "0", "0.1"},
        {1, ParamWidgetItem::CompressorDelivery, "0.09", "0.1"},
        {2, ParamWidgetItem::MotorEfficiency, "0", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tooSmall);
        // A new page for each case, so that no red row or locked button is left over from the case
        // before.
        CompressedAirSettingWidget page;
        chooseFormula(page, c.formula);
        EXPECT_TRUE(saveEnabled(page));
        // The delivery accepts one decimal here, so the last digit of 0.09 does not fit; what
        // stands in the field is below 0.1 with or without it.
        type(page, c.row, c.tooSmall);
        EXPECT_TRUE(red(page, c.row));
        EXPECT_FALSE(saveEnabled(page));
        type(page, c.row, c.enough);
        EXPECT_FALSE(red(page, c.row));
        EXPECT_TRUE(saveEnabled(page));
        // The first formula divides by neither: it can be saved whatever the divisor shows.
        type(page, c.row, c.tooSmall);
        chooseFormula(page, 0);
        EXPECT_TRUE(saveEnabled(page));
    }
}

TEST_F(CompressedAirPage, SaveWritesTheChangedRowsAndSignals)
{
    store(Keys::kPressureUnit, 1);
    store(Keys::kAirCompressorsPressure, 7.25); // shown as 7.3 (one decimal)
    store(Keys::kElectricPrice, 0.5);
    CompressedAirSettingWidget page;
    chooseFormula(page, 2);
    {
        // The formula is written and announced; untouched and cleared rows keep their stored value.
        GlobalSignals emitted;
        // An empty field means "no new value" and not zero: the stored 0.5 stays and is shown
        // again after the save.
        field(page, ParamWidgetItem::ElectricPrice)->clear();
        type(page, ParamWidgetItem::CarbonDioxideFactor, "0.42");
        type(page, ParamWidgetItem::RunningTime, "4000");
        save(page);
        EXPECT_EQ(emitted.formula, 1);
        EXPECT_EQ(emitted.parameter, 1);
        const QJsonObject ini = stored();
        EXPECT_EQ(ini["compressedAirFormula"].toString(), "2");
        // Writing the row back from its text would have turned 7.25 into 7.3. Only edited rows may
        // be written, or each save would lose precision.
        EXPECT_EQ(ini["airCompressorsPressure"].toString().toDouble(), 7.25);
        EXPECT_EQ(ini["electricPrice"].toString().toDouble(), 0.5);
        EXPECT_EQ(ini["carbonDioxideDischarge"].toString().toDouble(), 0.42);
        EXPECT_EQ(ini["runningTime"].toString().toDouble(), 4000);
        // A row that was neither stored nor edited does not get a key, so its default is not
        // frozen into the file.
        EXPECT_FALSE(ini.contains("powerConsumption"));
        EXPECT_EQ(text(page, ParamWidgetItem::ElectricPrice), "0.5");
        // State 0 goes with the success message; the tests for refused or partial saves expect
        // state 1.
        EXPECT_EQ(page.saveNotice().bar()->state(), 0);
        EXPECT_EQ(page.saveNotice().bar()->msgText(), "Saved successfully");
    }
    // The same formula again: only the parameter signal.
    GlobalSignals emitted;
    // Typing makes this row an edited one, so the value that survived the first save is now
    // replaced by 6.5.
    type(page, ParamWidgetItem::CompressorPressure, "6.5");
    save(page);
    EXPECT_EQ(emitted.formula, 0);
    EXPECT_EQ(emitted.parameter, 1);
    EXPECT_EQ(stored()["airCompressorsPressure"].toString().toDouble(), 6.5);
}

TEST_F(CompressedAirPage, RowBelowItsMinimumIsNamedAndNotWritten)
{
    store(Keys::kAirCompressorMotor, 80.0);
    CompressedAirSettingWidget page;
    chooseFormula(page, 2);
    // 0 is under the minimum of 1 and locks saving as long as the third formula is selected.
    type(page, ParamWidgetItem::MotorEfficiency, "0");
    chooseFormula(page, 0); // saving is open again, the efficiency row is hidden
    type(page, ParamWidgetItem::ElectricPrice, "0.25");
    // The save also goes through hidden rows: the efficiency is left out and named in the notice,
    // while the valid price is still written.
    save(page);
    const QJsonObject ini = stored();
    EXPECT_EQ(ini["airCompressorMotor"].toString().toDouble(), 80);
    EXPECT_EQ(ini["electricPrice"].toString().toDouble(), 0.25);
    // The refused 0 does not stay in the field; the stored 80 comes back, so page and store agree
    // again.
    EXPECT_EQ(text(page, ParamWidgetItem::MotorEfficiency), "80");
    EXPECT_EQ(page.saveNotice().bar()->state(), 1);
    EXPECT_EQ(page.saveNotice().bar()->msgText(),
              QString::fromUtf8("Below its minimum, not saved: Motor efficiency\xef\xbc\x88\xce\xb7\xef\xbc\x89"));
}

TEST_F(CompressedAirPage, RefusedStoreIsNeverReportedAsSuccess)
{
    CompressedAirSettingWidget page;
    type(page, ParamWidgetItem::ElectricPrice, "0.25");
    const QString file = apptest::settingsStoreFile();
    // The file has to go first, because a directory cannot be created under a name that a file
    // already holds. With a directory in its place the settings file cannot be written.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    save(page);
    // Clears the path right after the save, before the checks, so the blocked store does not
    // outlast this test.
    QDir(file).removeRecursively();
    EXPECT_EQ(page.saveNotice().bar()->state(), 1);
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "The settings could not be saved");
}

TEST_F(CompressedAirPage, OpeningTheDialogSignalsTheParametersOnce)
{
    GlobalSignals emitted;
    Orlune::SettingDialog dialog;
    EXPECT_EQ(emitted.parameter, 1);
    // Showing the stored formula is not a change, so opening the dialog must not announce one.
    EXPECT_EQ(emitted.formula, 0);
    auto *stack = dialog.findChild<QStackedWidget *>("settingStackedWidget");
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->count(), 5);
    EXPECT_TRUE(qobject_cast<CompressedAirSettingWidget *>(stack->widget(2)));
}

// The save notice of any page stands beside or below the save button and covers no text of the
// dialog: not the page's heading ("Calculation formula"), its fields nor the list.
TEST_F(CompressedAirPage, SaveNoticesCoverNoTextOfTheDialog)
{
    Orlune::SettingDialog dialog;
    dialog.show();
    // Visible regions and screen positions mean something only once the window is really on
    // display.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *stack = dialog.findChild<QStackedWidget *>("settingStackedWidget");
    auto *compressedAir = dialog.findChild<CompressedAirSettingWidget *>();
    auto *cannedGas = dialog.findChild<Orlune::ParameterSettingWidget *>();
    auto *levels = dialog.findChild<Orlune::WarningLevelSettingWidget *>();
    ASSERT_TRUE(stack && compressedAir && cannedGas && levels);
    // The notice is fetched through a function because it is looked at after the click. std::cref
    // keeps each lambda from returning the notice by value, which would leave the function's
    // reference pointing at a temporary.
    const struct
    {
        QWidget *page;
        std::function<const Orlune::SettingSaveNotice &()> notice;
        std::function<void()> before; // a change before the save
    } cases[] = {
        {compressedAir, [&] { return std::cref(compressedAir->saveNotice()); }, [] {}},
        {compressedAir, [&] { return std::cref(compressedAir->saveNotice()); },
         [&] { chooseFormula(*compressedAir, 2); }},
        {cannedGas, [&] { return std::cref(cannedGas->saveNotice()); }, [] {}},
        {levels, [&] { return std::cref(levels->saveNotice()); }, [] {}},
    };
    // The order matters: the page must be in front and laid out before its controls are clicked,
    // and the change comes before the save. The compressed-air page runs twice because another
    // formula shows other rows.
    for (const auto &c : cases) {
        stack->setCurrentWidget(c.page);
        QTest::qWait(20);
        c.before();
        QTest::mouseClick(c.page->findChild<QPushButton *>("saveButton"), Qt::LeftButton);
        Zorvik::CNomalMessage *bar = c.notice().bar();
        ASSERT_TRUE(bar && bar->isVisible()) << c.page->metaObject()->className();
        // Pictures are taken only if this variable names a folder; the checks below run either
        // way.
        const QString folder = qEnvironmentVariable("KELDRA_SHOT_DIR");
        if (!folder.isEmpty()) {
            QTest::qWait(100);
            // Joins both frames, so a notice that sticks out of the dialog is still completely in
            // the picture.
            const QRect area = dialog.frameGeometry().united(bar->frameGeometry());
            // The + 8 skips the eight characters of "Orlune::" in the class name. Both
            // compressed-air cases give the same file name, so the second picture replaces the
            // first.
            QGuiApplication::primaryScreen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(QString("%1/save_notice_%2.png").arg(folder, c.page->metaObject()->className() + 8));
        }
        const QRect notice = bar->frameGeometry();
        for (QWidget *shown : dialog.findChildren<QWidget *>()) {
            // Labels and buttons count only when they carry text, so icons and spacers may be
            // covered. Input fields, combo boxes and item views count even when empty.
            const bool text = (qobject_cast<QLabel *>(shown) && !qobject_cast<QLabel *>(shown)->text().isEmpty())
                || (qobject_cast<QAbstractButton *>(shown) && !qobject_cast<QAbstractButton *>(shown)->text().isEmpty())
                || qobject_cast<QLineEdit *>(shown) || qobject_cast<QComboBox *>(shown)
                || qobject_cast<QAbstractItemView *>(shown);
            if (!text || !shown->isVisible())
                continue;
            // Takes only the part that parents and scroll areas do not clip. A row scrolled out of
            // the list has an empty region and is skipped.
            const QRect visible = shown->visibleRegion().boundingRect();
            if (visible.isEmpty())
                continue;
            // Each widget has its own coordinate system, so its rectangle is moved to screen
            // coordinates before it is compared with the notice's frame.
            const QRect global(shown->mapToGlobal(visible.topLeft()), visible.size());
            EXPECT_FALSE(global.intersects(notice))
                << c.page->metaObject()->className() << " notice \"" << bar->msgText().toStdString() << "\" covers "
                << shown->metaObject()->className() << " " << shown->objectName().toStdString();
        }
        // Without this the notice of the first compressed-air case could still be up in the
        // second, and the visibility check there would pass without a new notice.
        bar->hide();
    }
}
