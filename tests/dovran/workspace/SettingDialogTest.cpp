/*
 * Drives the settings dialog and its preference page through widget clicks, then checks the
 * signals TServer emits, the values written to the settings file and the notice shown after a
 * save. A test seeds the store before it builds the page, because the page shows the stored
 * choices from the start. It then picks combo box entries and clicks the confirm button. Listeners
 * and the prompt answerer have to exist before that click, since the whole save, including a modal
 * prompt, runs inside it.
 */
#include "dovran/app/AppTestSupport.h"

#include "dovran/app/TServer.h"
#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/shell/LanguageChangedHintDialog.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "dovran/workspace/SettingDialog.h"
#include "platform/zorvik/CNomalMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using Orlune::InternationalSetting;
using Orlune::TServer;

namespace {

// These must equal the entries of the language box character for character, because choose() finds
// a row by its text.
const QString kSimplified = QString::fromUtf8("简体中文");
const QString kTraditional = QString::fromUtf8("繁體中文");

// Records the change signals of TServer as "name(previous,current)" for as long as it lives.
class SignalLog : public QObject
{
public:
    // With this as the context object, the connections end when the log is destroyed, so signals
    // of a later test cannot reach a dead log.
    SignalLog()
    {
        TServer *s = TServer::instance;
        connect(s, &TServer::signalCurrencySymbolChanged, this,
                [this](int a, int b) { add("currency", a, b); });
        connect(s, &TServer::signalDistanceUnitChanged, this, [this](int a, int b) { add("distance", a, b); });
        // Recorded by name alone: a test sees that the signal fired and its place in the order,
        // but not the units.
        connect(s, &TServer::signalPressureUnitChanged, this, [this] { entries << "pressure"; });
        connect(s, &TServer::signalLeakingUnitChanged, this, [this](int a, int b) { add("leak", a, b); });
        connect(s, &TServer::signalCalcPeriodChanged, this, [this](int a, int b) { add("period", a, b); });
        connect(s, &TServer::signalGlobalParameterChanged, this, [this] { entries << "parameter"; });
    }
    // For example, add("leak", 0, 2) appends "leak(0,2)", the form the tests compare with.
    void add(const char *name, int a, int b) { entries << QString("%1(%2,%3)").arg(name).arg(a).arg(b); }
    QStringList entries;
};

// Answers the next modal dialog that opens: accepts or rejects it, and remembers its class.
class PromptAnswerer : public QObject
{
public:
    // A modal dialog blocks the code that opened it but still runs an event loop, so a timer can
    // answer it from inside. Create this object before the click that opens the prompt; created
    // afterwards, it would never get its turn.
    explicit PromptAnswerer(bool accept)
    {
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this, accept, timer] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // No dialog yet: the timer keeps running and looks again 10 ms later.
            if (!dialog)
                return;
            // The name is taken before the dialog closes, while the pointer is certain to be
            // valid.
            answered = dialog->metaObject()->className();
            // One answerer closes one dialog; a second prompt would stay open and block the test.
            timer->stop();
            accept ? dialog->accept() : dialog->reject();
        });
        timer->start(10);
    }
    // Stays empty while no dialog has been answered, which is how a test proves that no prompt
    // came.
    QString answered;
};

// The tests rely on keys they do not store reading as defaults, such as 44 for the currency and 0
// for the distance unit.
class Preferences : public apptest::FreshStoreTest
{
protected:
    // Reads the file on disk rather than asking InternationalSetting, so a value that was set but
    // not written does not pass. Values are compared as strings or converted by the caller.
    QJsonObject stored() const
    {
        return apptest::readIniWithPython(apptest::settingsStoreFile())[Orlune::SettingKeys::kInternationalGroup].toObject();
    }
    // A failed ASSERT here leaves only this function, not the calling test, which then goes on
    // with the old choice. The row check matters because index -1 would silently clear the box.
    static void choose(Orlune::PreferenceSettingWidget &page, const char *box, const QString &text)
    {
        auto *combo = page.findChild<QComboBox *>(box);
        ASSERT_TRUE(combo) << box;
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << box << " " << text.toStdString();
        combo->setCurrentIndex(row);
    }
    static void save(Orlune::PreferenceSettingWidget &page)
    {
        QTest::mouseClick(page.findChild<QPushButton *>("confirmButton"), Qt::LeftButton);
    }
    // Call this before building a page: the tests expect a page to show what was committed by
    // then.
    static void store(const QString &key, const QVariant &value)
    {
        InternationalSetting setting;
        setting.setValue(key, value);
        setting.commit();
    }
};

} // namespace

TEST_F(Preferences, DialogOpensOnThePreferencePageAndThePageFollowsClicksAndArrowKeys)
{
    SignalLog log;
    Orlune::SettingDialog dialog;
    dialog.show();
    // The clicks below need a laid-out, visible window, and the isVisible() check would be false
    // for any child of a hidden dialog.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListView *>("settingListView");
    auto *stack = dialog.findChild<QStackedWidget *>("settingStackedWidget");
    ASSERT_TRUE(list && stack);
    EXPECT_EQ(dialog.size(), QSize(800, 600));
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "   Preferences");
    EXPECT_EQ(stack->currentWidget(), dialog.findChild<Orlune::PreferenceSettingWidget *>());
    // Item views take mouse events on their viewport, and visualRect() is in viewport coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_FALSE(dialog.GetConfirmBtn()->isVisible());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(3, 0)).center());
    EXPECT_EQ(stack->currentIndex(), 3);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex().row(), 2);
    EXPECT_EQ(stack->currentIndex(), 2) << "the arrow keys move the page with the highlight";
    // From row 2, two presses go to 3 and then 4.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(stack->currentIndex(), 4);
}

TEST_F(Preferences, PageShowsTheStoredChoices)
{
    // Language and script together select the entry: Chinese alone would not tell traditional from
    // simplified.
    store(Orlune::SettingKeys::kNewLang, int(QLocale::Chinese));
    store(Orlune::SettingKeys::kScript, int(QLocale::TraditionalHanScript));
    store(Orlune::SettingKeys::kPressureUnit, 5);
    store(Orlune::SettingKeys::kCalcPeriod, 2);
    store(Orlune::SettingKeys::kLengthUnit, 7); // no such item: nothing chosen
    Orlune::PreferenceSettingWidget page;
    EXPECT_EQ(page.findChild<QComboBox *>("languageComboBox")->currentText(), kTraditional);
    EXPECT_EQ(page.findChild<QComboBox *>("currencyUnitComboBox")->count(), 165);
    EXPECT_EQ(page.findChild<QComboBox *>("currencyUnitComboBox")->itemText(0), "AED-United Arab Emirates dirham");
    // No currency was stored, so this is the default. 44 is the item's data, not its row.
    EXPECT_EQ(page.findChild<QComboBox *>("currencyUnitComboBox")->currentData().toInt(), 44);
    EXPECT_EQ(page.findChild<QComboBox *>("pressureUnitComboBox")->currentText(), "psi");
    EXPECT_EQ(page.findChild<QComboBox *>("leakingDurationUnitComboBox")->currentText(), "day");
    EXPECT_EQ(page.findChild<QComboBox *>("distanceUnitComboBox")->currentIndex(), -1);
}

TEST_F(Preferences, SaveWithoutChangeWritesNothingAndOnlyCloses)
{
    // Without a stored language the page would take its own selection as a change, and the save
    // would write the file.
    store(Orlune::SettingKeys::kNewLang, int(QLocale::English));
    // Taken after seeding and before the page exists, so a write made by merely opening the page
    // would show too. Comparing raw bytes also catches a rewrite with equal values.
    const QByteArray before = [] {
        QFile file(apptest::settingsStoreFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    SignalLog log;
    Orlune::PreferenceSettingWidget page;
    bool closed = false;
    QObject::connect(&page, &Orlune::PreferenceSettingWidget::signalCloseDialog, [&] { closed = true; });
    save(page);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join(' ').toStdString();
    QFile file(apptest::settingsStoreFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    ASSERT_TRUE(page.saveNotice().bar());
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "Saved successfully");
    EXPECT_EQ(page.saveNotice().bar()->state(), 0);
}

// The save converts dependent values along with their units: 7.25 becomes 725 in kPa, and 8760
// hours a year become 720 a month.
TEST_F(Preferences, SeveralChangesEmitInOrderAndConvertStoredValuesAtFullPrecision)
{
    store(Orlune::SettingKeys::kNewLang, int(QLocale::English));
    store(Orlune::SettingKeys::kAirCompressorsPressure, 7.25);
    store(Orlune::SettingKeys::kRunningTime, 8760.0);
    store(Orlune::SettingKeys::kGasPrice, 0.002);
    store(Orlune::SettingKeys::kAirCompressorsDisc, 1500.0);
    SignalLog log;
    Orlune::PreferenceSettingWidget page;
    choose(page, "currencyUnitComboBox", "USD-Dollar");
    choose(page, "distanceUnitComboBox", "Foot (ft)");
    choose(page, "pressureUnitComboBox", "kPa");
    choose(page, "leakingUnitComboBox", QString::fromUtf8("m³/min"));
    choose(page, "leakingDurationUnitComboBox", "month");
    save(page);
    // The id comes from the item's data, because the row in the list is not the stored value.
    const int usd = page.findChild<QComboBox *>("currencyUnitComboBox")->currentData().toInt();
    // There is no "parameter" entry although the gas price is rewritten: converting a price with
    // its unit is not announced as a parameter change.
    EXPECT_EQ(log.entries, QStringList({QString("currency(44,%1)").arg(usd), "distance(0,1)", "pressure",
                                        "leak(0,2)", "period(0,1)"}));
    const QJsonObject ini = stored();
    EXPECT_EQ(ini["CurrencyUnit"].toString(), QString::number(usd));
    EXPECT_EQ(ini["LengthUnit"].toString(), "1");
    EXPECT_EQ(ini["kPressureUnit"].toString(), "2");
    EXPECT_EQ(ini["leakingUnit"].toString(), "2");
    EXPECT_EQ(ini["CalcPeriod"].toString(), "1");
    EXPECT_EQ(ini["airCompressorsPressure"].toString().toDouble(), 725);
    EXPECT_EQ(ini["runningTime"].toString().toDouble(), 720);
    // A price per litre becomes a price per cubic metre; a flow in L/min becomes m³/min.
    EXPECT_DOUBLE_EQ(ini["GasPrice"].toString().toDouble(), 2);
    EXPECT_DOUBLE_EQ(ini["airCompressorsDisc"].toString().toDouble(), 1.5);
}

// Rounding to one decimal would turn 725 kPa into 7.3 bar instead of 7.25; the cases catch such a
// loss in either direction.
TEST_F(Preferences, PressureAndPeriodConversionsKeepEveryDigit)
{
    struct Case
    {
        int fromUnit;
        const char *toUnit;
        double stored;
        double expected;
    };
    const Case cases[] = {
        {1, "kPa", 7, 700}, {2, "bar", 700, 7}, {2, "bar", 725, 7.25}, {2, "bar", 40, 0.4},
    };
    for (const Case &c : cases) {
        store(Orlune::SettingKeys::kNewLang, int(QLocale::English));
        // Needed on every pass: the second case leaves the unit at bar, so without this the third
        // would choose bar again, change nothing and convert nothing.
        store(Orlune::SettingKeys::kPressureUnit, c.fromUnit);
        store(Orlune::SettingKeys::kAirCompressorsPressure, c.stored);
        Orlune::PreferenceSettingWidget page;
        choose(page, "pressureUnitComboBox", c.toUnit);
        save(page);
        EXPECT_DOUBLE_EQ(stored()["airCompressorsPressure"].toString().toDouble(), c.expected)
            << c.stored << " -> " << c.toUnit;
    }
    store(Orlune::SettingKeys::kCalcPeriod, 1);
    store(Orlune::SettingKeys::kRunningTime, 720.0);
    Orlune::PreferenceSettingWidget page;
    choose(page, "leakingDurationUnitComboBox", "year");
    save(page);
    // The factor is 365 / 30, so 720 hours in 30 days become about 8760 in a year.
    EXPECT_EQ(stored()["runningTime"].toString().toDouble(), 720 * 12.166666666666666);
}

TEST_F(Preferences, ScriptChangeShowsTheRestartPromptAndQuitsWhenAccepted)
{
    store(Orlune::SettingKeys::kNewLang, int(QLocale::Chinese));
    // Only the script will differ, so this fails if the page compares the language alone.
    store(Orlune::SettingKeys::kScript, int(QLocale::SimplifiedHanScript));
    int quits = 0;
    {
        Orlune::PreferenceSettingWidget page;
        // Counts the quit request in place of ending the test program.
        page.setQuitFunction([&] { ++quits; });
        choose(page, "languageComboBox", kTraditional);
        PromptAnswerer answer(true);
        save(page);
        EXPECT_EQ(answer.answered, "LanguageChangedHintDialog");
        EXPECT_EQ(quits, 1);
        // Stored as QLocale enum numbers: 25 is Chinese, 6 the traditional Han script and 5 the
        // simplified one.
        EXPECT_EQ(stored()["newLang"].toString(), "25");
        EXPECT_EQ(stored()["script"].toString(), "6");
    }
    {
        // The same language and script again: no prompt.
        Orlune::PreferenceSettingWidget page;
        page.setQuitFunction([&] { ++quits; });
        PromptAnswerer answer(true);
        save(page);
        // Leaves the 10 ms timer time for a few more looks, so a prompt opened slightly late is
        // noticed too.
        QTest::qWait(30);
        EXPECT_TRUE(answer.answered.isEmpty());
        EXPECT_EQ(quits, 1);
    }
}

TEST_F(Preferences, DecliningThePromptStillSavesTheOtherChanges)
{
    store(Orlune::SettingKeys::kNewLang, int(QLocale::English));
    SignalLog log;
    Orlune::PreferenceSettingWidget page;
    int quits = 0;
    page.setQuitFunction([&] { ++quits; });
    choose(page, "languageComboBox", kSimplified);
    choose(page, "distanceUnitComboBox", "Foot (ft)");
    PromptAnswerer answer(false);
    save(page);
    EXPECT_EQ(answer.answered, "LanguageChangedHintDialog");
    EXPECT_EQ(quits, 0);
    // The log listens to no language signal, so the distance change is the sole entry.
    EXPECT_EQ(log.entries, QStringList({"distance(0,1)"}));
    const QJsonObject ini = stored();
    // Declining withholds only the quit; the new language is stored all the same.
    EXPECT_EQ(ini["newLang"].toString(), "25");
    EXPECT_EQ(ini["script"].toString(), "5");
    EXPECT_EQ(ini["LengthUnit"].toString(), "1");
}

TEST_F(Preferences, RefusedSaveIsNeverReportedAsSuccess)
{
    store(Orlune::SettingKeys::kNewLang, int(QLocale::English));
    const QString file = apptest::settingsStoreFile();
    Orlune::PreferenceSettingWidget page;
    // Chosen while the file is still intact, so the page starts from readable settings and has a
    // real change to write.
    choose(page, "distanceUnitComboBox", "Foot (ft)");
    // A folder in place of the settings file: the store cannot write it.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    PromptAnswerer answer(false); // the stored language now reads as the C locale's: a change
    save(page);
    // Removed before the assertions, so a failing one cannot leave the folder in the way of later
    // tests.
    QDir(file).removeRecursively();
    ASSERT_TRUE(page.saveNotice().bar());
    // State 1 marks the failure notice; a successful save shows 0.
    EXPECT_EQ(page.saveNotice().bar()->state(), 1);
    EXPECT_EQ(page.saveNotice().bar()->msgText(), "The settings could not be saved");
}
