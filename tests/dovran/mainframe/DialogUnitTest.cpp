/*
 * Tests the units dialog: its layout, where its texts come from, which items it preselects and
 * when a choice is stored. Most tests fill the settings first, then install a translator and build
 * the dialog, because preselection depends on both the stored unit and the translated texts.
 * UnitCommand replays the main window's command around a modal run, and ChangeSignals logs the
 * unit changes that come out of it. The settings are shared state, so table-driven tests clear
 * them for each row.
 */
#include "support/ShellTestSupport.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/settings/SettingKeys.h"
#include "dovran/mainframe/DialogUnit.h"
#include "dovran/workspace/PreferenceSettingWidget.h"
#include "support/EnglishCatalogue.h"
#include "support/TestWorld.h"

#include <QComboBox>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTranslator>

using namespace Orlune;
using namespace Orlune::SettingKeys;

namespace {

class UnitsDialog : public shelltest::ShellTest
{
};

// Translations in which each distance item reads as its selection text, as the shipped ones do.
shelltest::TableTranslator *matchingTranslations()
{
    // The caller owns the result. The tests hold it in a unique_ptr declared before the
    // InstalledTranslator that refers to it, so it is destroyed after that one.
    auto *translator = new shelltest::TableTranslator;
    translator->add("Orlune::DialogUnit", "meterName", "Metre (m)");
    translator->add("Orlune::DialogUnit", "M", "Metre");
    translator->add("Orlune::DialogUnit", "feetName", "Foot (ft)");
    translator->add("Orlune::DialogUnit", "Feet", "Foot");
    return translator;
}

// An invalid variant means that no unit was ever stored: the key then stays absent instead of
// being written as 0, which would be a stored metre.
void storeLengthUnit(const QVariant &unit)
{
    InternationalSetting setting;
    if (unit.isValid())
        setting.setValue(kLengthUnit, unit);
}

// Reads the key straight from QSettings, so an absent key comes back as an invalid variant and
// cannot be mistaken for a stored 0.
QVariant storedLengthUnit()
{
    QSettings store;
    store.beginGroup(kInternationalGroup);
    return store.value(kLengthUnit);
}

QComboBox *distanceChooser(QDialog *dialog) { return dialog->findChild<QComboBox *>("SetDistanceCombo"); }

enum class Ending { Confirm, Cancel, Close };

QPushButton *endingButton(DialogUnit *dialog, Ending ending)
{
    // There is no default branch, so a compiler that checks enum switches can point out an ending
    // added later without a button.
    switch (ending) {
    case Ending::Confirm: return dialog->GetConfirmBtn();
    case Ending::Cancel: return dialog->GetCancelBtn();
    case Ending::Close: return dialog->GetCloseBtn();
    }
    return nullptr;
}

// Neither marker is an item index. Qt's own index for no current item is -1, which is taken here,
// so open() turns kNoChoice into -1 before it reaches the chooser.
constexpr int kKeepChoice = -1;
constexpr int kNoChoice = -2; // the chooser left without a current item

// What the main window's units command does: the previous dialog goes, a new one is made with the
// window as parent and run modally, and only an accepted dialog stores the chosen unit.
struct UnitCommand
{
    int open(int chooseIndex, Ending ending)
    {
        // On the first call the pointer is null and the delete does nothing. Later calls remove
        // the dialog of the call before, which stayed alive after its run because the choice is
        // read from it once the modal loop has ended.
        delete dialog.data();
        dialog = new DialogUnit(&window);
        // The function runs while the dialog is shown modally; its click on one of the three
        // buttons is what ends the run and sets the result.
        const int result = shelltest::runModal(dialog, [&](QDialog *shown) {
            if (chooseIndex != kKeepChoice)
                distanceChooser(shown)->setCurrentIndex(chooseIndex == kNoChoice ? -1 : chooseIndex);
            QTest::mouseClick(endingButton(dialog, ending), Qt::LeftButton);
        });
        if (result == QDialog::Accepted)
            dialog->storeChosenDistanceUnit();
        return result;
    }
    QWidget window;
    // Guarded, because the window owns the dialog as its parent and may delete it first; the
    // pointer then becomes null instead of dangling.
    QPointer<DialogUnit> dialog;
};

} // namespace

TEST_F(UnitsDialog, ShowsTheDistanceChooserOnly)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    QWidget window;
    DialogUnit dialog(&window);
    EXPECT_EQ(dialog.parentWidget(), &window);
    EXPECT_EQ(dialog.size(), QSize(420, 220));
    // Equal minimum and maximum sizes mean that the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.title(), QString("Units"));
    EXPECT_EQ(dialog.GetConfirmBtn()->text(), QString("OK"));
    EXPECT_EQ(dialog.GetCancelBtn()->text(), QString("Cancel"));

    auto *distance = dialog.findChild<QComboBox *>("SetDistanceCombo");
    auto *temperature = dialog.findChild<QComboBox *>("SetTempCombo");
    ASSERT_TRUE(distance && temperature);
    EXPECT_EQ(distance->count(), 2);
    EXPECT_EQ(distance->itemText(0), QString("Metre (m)"));
    EXPECT_EQ(distance->itemText(1), QString("Foot (ft)"));
    EXPECT_EQ(temperature->count(), 3);
    EXPECT_EQ(distance->minimumSize(), QSize(240, 35));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(distance->isVisible());
    EXPECT_FALSE(temperature->isVisible());
    EXPECT_FALSE(dialog.findChild<QLabel *>("SetDistanceLabel")->isVisible()) << "the temperature row's label";
    EXPECT_TRUE(dialog.findChild<QLabel *>("SetTempLabel")->isVisible()) << "the distance row's label";
    EXPECT_EQ(dialog.findChild<QLabel *>("SetTempLabel")->text(), QString("Distance unit"));
    shelltest::screenshot(&dialog, "DialogUnit");
}

TEST_F(UnitsDialog, TextsComeFromTheFormAndTheClassContexts)
{
    // The marking translator turns each text into "context|source", so the expected strings show
    // which context was asked: "DialogUnit" for the form's texts, "Orlune::DialogUnit" for those
    // the class sets itself.
    shelltest::TableTranslator marking(shelltest::TableTranslator::Marked);
    shelltest::InstalledTranslator installed(&marking);
    DialogUnit dialog;
    EXPECT_EQ(dialog.title(), QString("Orlune::DialogUnit|FromTheUnittJoCGSKnIx"));
    EXPECT_EQ(dialog.GetConfirmBtn()->text(), QString("Orlune::DialogUnit|ConfirmEBjopEoo"));
    EXPECT_EQ(dialog.findChild<QLabel *>("SetTempLabel")->text(), QString("DialogUnit|FromTheUnittJoCGSKnIx"));
    EXPECT_EQ(dialog.findChild<QLabel *>("SetDistanceLabel")->text(), QString("DialogUnit|TemperatureMeasurementUnit"));
    EXPECT_EQ(dialog.GetSetUpUiWidget()->windowTitle(), QString("DialogUnit|DialogUnit"));
    const QComboBox *temperature = dialog.findChild<QComboBox *>("SetTempCombo");
    EXPECT_EQ(temperature->itemText(0), QString("Orlune::DialogUnit|CIquFpdCl"));
    EXPECT_EQ(temperature->itemText(1), QString("Orlune::DialogUnit|KelvinKIVkWAcJKgFbyePT"));
    EXPECT_EQ(temperature->itemText(2), QString("Orlune::DialogUnit|DegreesFahrenheitlIhrczCprZa"));
}

TEST_F(UnitsDialog, PreselectsTheStoredUnits)
{
    std::unique_ptr<shelltest::TableTranslator> translations(matchingTranslations());
    struct Row { QVariant storedLength; QVariant storedTemp; int distanceIndex; int tempIndex; };
    const Row rows[] = {
        {QVariant(), QVariant(), 0, 0},
        {0, 1, 0, 1},
        {1, 2, 1, 2},
        {2, 7, 1, 2}, // millimetre is not offered: the foot item is chosen; any other temperature is the third
    };
    for (const Row &row : rows) {
        // A row with invalid variants writes nothing, so without the clear it would inherit the
        // units of the row before.
        QSettings().clear();
        storeLengthUnit(row.storedLength);
        if (row.storedTemp.isValid())
            InternationalSetting().setValue(kTempUnit, row.storedTemp);
        shelltest::InstalledTranslator installed(translations.get());
        DialogUnit dialog;
        EXPECT_EQ(distanceChooser(&dialog)->currentIndex(), row.distanceIndex) << row.storedLength.toInt();
        EXPECT_EQ(dialog.findChild<QComboBox *>("SetTempCombo")->currentIndex(), row.tempIndex);
    }
}

// The program's own translation files keep each distance item equal to its selection text.
TEST_F(UnitsDialog, ShippedTranslationsPreselectTheStoredUnit)
{
    const QString folder = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations";
    for (const char *file : {"Editor_en.qm", "Editor_zh.qm"}) {
        QTranslator shipped;
        ASSERT_TRUE(shipped.load(file, folder)) << file;
        shelltest::InstalledTranslator installed(&shipped);
        // Item 0 also shows when no match is found, so the stored 1 is the case that proves the
        // match.
        for (const int stored : {0, 1}) {
            QSettings().clear();
            storeLengthUnit(stored);
            DialogUnit dialog;
            EXPECT_EQ(distanceChooser(&dialog)->currentIndex(), stored) << file;
            // Rules out a file that loads but lacks the item's text, in which case the bare source
            // key would show.
            EXPECT_NE(distanceChooser(&dialog)->currentText(), QString(stored ? "feetName" : "meterName")) << file;
        }
    }
}

TEST_F(UnitsDialog, WithoutTranslationsTheFirstItemShowsWhateverIsStored)
{
    storeLengthUnit(1);
    UnitCommand command;
    // Created after the foot is stored, so the log holds what the command changes and not the
    // test's own preparation.
    shelltest::ChangeSignals emitted;
    EXPECT_EQ(command.open(kKeepChoice, Ending::Confirm), int(QDialog::Accepted));
    EXPECT_EQ(storedLengthUnit(), QVariant(0)) << "accepting the metre shown turns the stored foot into metre";
    EXPECT_EQ(emitted.log, QStringList{"distance(1,0)"});
}

TEST_F(UnitsDialog, OnlyAnAcceptedChangeIsStored)
{
    std::unique_ptr<shelltest::TableTranslator> translations(matchingTranslations());
    shelltest::InstalledTranslator installed(translations.get());
    struct Row
    {
        const char *name;
        QVariant stored;
        int choose;
        Ending ending;
        int result;
        QVariant after;
        QStringList emitted;
    };
    // The choice is compared with the stored unit, not with the item shown. With a stored 2 the
    // dialog already shows the foot at index 1; confirming it still stores 1 and reports
    // distance(2,1). With nothing stored, metre counts as unchanged, so confirming it leaves the
    // key absent.
    const Row rows[] = {
        {"metre to foot", QVariant(), 1, Ending::Confirm, QDialog::Accepted, 1, {"distance(0,1)"}},
        {"foot to metre", 1, 0, Ending::Confirm, QDialog::Accepted, 0, {"distance(1,0)"}},
        {"millimetre to foot", 2, 1, Ending::Confirm, QDialog::Accepted, 1, {"distance(2,1)"}},
        {"unchanged metre", QVariant(), 0, Ending::Confirm, QDialog::Accepted, QVariant(), {}},
        {"unchanged foot", 1, kKeepChoice, Ending::Confirm, QDialog::Accepted, 1, {}},
        {"no item chosen counts as metre", 1, kNoChoice, Ending::Confirm, QDialog::Accepted, 0, {"distance(1,0)"}},
        {"cancel", QVariant(), 1, Ending::Cancel, QDialog::Rejected, QVariant(), {}},
        {"close", 1, 0, Ending::Close, QDialog::Rejected, 1, {}},
    };
    // Shared by the rows, so that from the second row on, open() has a previous dialog to delete.
    UnitCommand command;
    for (const Row &row : rows) {
        QSettings().clear();
        storeLengthUnit(row.stored);
        // Copied before open() replaces the command's pointer; the copy becomes null when the old
        // dialog is deleted. In the first row it is null from the start.
        QPointer<DialogUnit> previous = command.dialog;
        shelltest::ChangeSignals emitted;
        EXPECT_EQ(command.open(row.choose, row.ending), row.result) << row.name;
        EXPECT_TRUE(previous.isNull()) << row.name << ": the previous dialog is gone";
        EXPECT_EQ(storedLengthUnit(), row.after) << row.name;
        EXPECT_EQ(emitted.log, row.emitted) << row.name;
        EXPECT_FALSE(InternationalSetting().value(kTempUnit).isValid()) << "the temperature unit is never written";
    }
}

// One name per unit: the settings page offers each length unit by the name the units dialog gives
// it, in both shipped languages.
TEST_F(UnitsDialog, TheSettingsPageNamesTheLengthUnitsAsTheDialogDoes)
{
    const QString folder = QString::fromStdString(keldratest::binaryDir()) + "/bin/translations";
    for (const char *file : {"Editor_en.qm", "Editor_zh.qm"}) {
        QTranslator shipped;
        ASSERT_TRUE(shipped.load(file, folder)) << file;
        shelltest::InstalledTranslator installed(&shipped);
        DialogUnit dialog;
        Orlune::PreferenceSettingWidget page;
        const QComboBox *offered = page.findChild<QComboBox *>("distanceUnitComboBox");
        ASSERT_NE(offered, nullptr);
        QMap<int, QString> dialogNames;
        for (int i = 0; i < distanceChooser(&dialog)->count(); ++i)
            dialogNames.insert(i, distanceChooser(&dialog)->itemText(i)); // the row is the stored unit
        ASSERT_EQ(offered->count(), dialogNames.size()) << file;
        // Items are matched through their data, the stored unit, so the settings page may list the
        // units in another order than the dialog.
        for (int i = 0; i < offered->count(); ++i)
            EXPECT_EQ(offered->itemText(i), dialogNames.value(offered->itemData(i).toInt())) << file;
    }
}
