/*
 * Checks that closing the program asks about unsaved pictures, and that edits made through the
 * window's widgets count as unsaved. The first group loads a picture, changes its distance in
 * memory and answers the question with scripted button presses, then reads the file again to see
 * what was written. The second group opens a full analysis window for each kind of edit and
 * compares the picture's saved values before and after. Scripts are set up before allowClose is
 * called, because that call returns its answer only after the dialogs are done.
 */
#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/ModalScript.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/annotation/AnnotationItemRoles.h"
#include "dovran/annotation/PictureNoteDockWidget.h"
#include "dovran/picture/PictureSaveInput.h"
#include "dovran/workspace/AnalysisDockWidget.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AudioRangeSlider.h"
#include "dovran/workspace/MainDockWidget.h"
#include "dovran/workspace/PelluciditySliderWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "dovran/workspace/UnsavedPicturesQuestion.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CSwitchControl.h"
#include "platform/zorvik/CTextEdit.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

// Clicks the named button of the tip dialog, noting the dialog's text.
ModalScript::Step press(const char *buttonName, QString *text)
{
    // The step runs later, when the dialog is up, so the string behind text has to outlive the
    // script.
    return [buttonName, text](QWidget *modal) {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        *text = dialog->text();
        // A null name means Cancel, which is reached through the dialog's accessor instead of an
        // object name.
        QAbstractButton *button = buttonName ? dialog->findChild<QPushButton *>(buttonName) : dialog->GetCancelBtn();
        ASSERT_NE(button, nullptr);
        // The click is queued, so this step returns first and the dialog handles the click from
        // its own event loop.
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
    };
}

// The distance that the picture file holds, read by the loader as an import reads it.
float distanceInFile(const QString &path)
{
    // A new picture object makes the answer come from the file alone and not from the edited
    // picture in the manager.
    AudioPicture fresh;
    // -1 reports a file that could not be loaded, so such a file does not pass for one with the
    // expected distance.
    return AudioPubicFunc::loadPictureFile(path, &fresh) ? fresh.distance() : -1.0f;
}

// Every test body starts with one picture whose distance in memory is 3 above the one in its file.
// A test can therefore tell from the file alone whether a save took place.
struct UnsavedFixture : ::testing::Test
{
    keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    QString path;
    // Points to the picture handed over in resetPictures; the fixture does not delete it.
    AudioPicture *picture = nullptr;
    float storedDistance = 0;

    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        path = samples.picture("edited.jpeg", "2024:05:17 09:30:00");
        AudioPicture *loaded = new AudioPicture;
        ASSERT_TRUE(AudioPubicFunc::loadPictureFile(path, loaded));
        samples.manager().resetPictures({loaded});
        picture = loaded;
        // Read before the edit on the next line, so it keeps the value that the file holds.
        storedDistance = picture->distance();
        picture->setDistance(storedDistance + 3.0f);
    }

    bool ask(const char *buttonName, QString *text)
    {
        // One step is scripted and one is expected to run: the question has to appear, and exactly
        // once.
        ModalScript script({press(buttonName, text)});
        const bool allowed = UnsavedPicturesQuestion::allowClose(nullptr);
        EXPECT_EQ(script.stepsRun(), 1u);
        return allowed;
    }
};

} // namespace

TEST_F(UnsavedFixture, NothingUnsavedClosesWithoutAQuestion)
{
    QString reason;
    // Saving first removes the fixture's edit, which leaves nothing to ask about.
    ASSERT_TRUE(samples.manager().savePicture(picture->id(), path, &reason)) << qPrintable(reason);
    // A step is scripted although no dialog is expected: if the question did appear, it would be
    // cancelled and counted instead of waiting for a person.
    ModalScript script({press(nullptr, &reason)});
    EXPECT_TRUE(UnsavedPicturesQuestion::allowClose(nullptr));
    EXPECT_EQ(script.stepsRun(), 0u);
}

TEST_F(UnsavedFixture, CancelKeepsTheWindowAndTheEdits)
{
    QString text;
    EXPECT_FALSE(ask(nullptr, &text));
    // The number in the text is the count of pictures with unsaved edits, here the fixture's
    // single one.
    EXPECT_TRUE(text.contains("not been saved: 1")) << qPrintable(text);
    EXPECT_TRUE(picture->hasUnsavedEdits());
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance);
}

TEST_F(UnsavedFixture, DiscardClosesAndLeavesTheFileAsItWas)
{
    QString text;
    EXPECT_TRUE(ask(UnsavedPicturesQuestion::discardButtonName, &text));
    // Discarding allows the close but writes nothing, so the file still holds the distance from
    // before the edit.
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance);
}

TEST_F(UnsavedFixture, SaveWritesTheEditsIntoThePictureFileBeforeClosing)
{
    QString text;
    EXPECT_TRUE(ask(UnsavedPicturesQuestion::saveButtonName, &text));
    EXPECT_FALSE(picture->hasUnsavedEdits());
    // With a stored distance of 5, for example, the file must now hold 8.
    EXPECT_FLOAT_EQ(distanceInFile(path), storedDistance + 3.0f);
}

TEST_F(UnsavedFixture, AFailedSaveKeepsTheWindowOpen)
{
    ASSERT_TRUE(QFile::remove(path));
    // The picture's path now names a folder, so writing the picture there fails while its edits in
    // memory remain.
    ASSERT_TRUE(QDir().mkdir(path)) << "a folder where the file was: the save cannot replace it";
    QString text;
    // Two dialogs follow each other: the question, answered with Save, and then the failure
    // notice. The second step closes its dialog through "reject" and so needs no button name.
    ModalScript script({press(UnsavedPicturesQuestion::saveButtonName, &text),
                        [](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); }});
    EXPECT_FALSE(UnsavedPicturesQuestion::allowClose(nullptr));
    EXPECT_EQ(script.stepsRun(), 2u) << "the failure is shown";
    EXPECT_TRUE(picture->hasUnsavedEdits());
}

namespace {

// The analysis window with one imported gas-leak picture on display, active so that fields take
// and lose the focus as they do under a person's hands.
struct EditedThroughWidgets
{
    // Declared before the window, so the samples and their manager are there while the window is
    // built and are destroyed after it.
    WorkspaceSamples samples;
    AudioMainWindow window;
    AudioPicture *picture = nullptr;

    EditedThroughWidgets()
    {
        window.resize(1500, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        // ASSERT macros return from the function and do not compile in a constructor, so a failure
        // is only recorded here; the test checks the picture pointer itself.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.topToolWidget->importPaths({samples.picture("edited.jpeg", "2024:05:17 09:30:00")});
        // The import is expected to make its picture the current one. If it did not, this stays
        // null and the test's first assertion stops it.
        picture = samples.manager().picture(samples.manager().currentPictureId());
    }
    MainDockWidget *dock() const { return window.mainDockWidget; }
    // The search covers one dock page only, so equal object names on the two pages do not get
    // mixed up. The result is null when nothing matches.
    template <class T> T *analysis(const char *name) const { return dock()->analysisDock()->findChild<T *>(name); }
    template <class T> T *note(const char *name) const { return dock()->pictureNoteDock()->findChild<T *>(name); }

    void typeInto(const char *pencil, const char *field, const QString &typed)
    {
        // The pencil button comes first because the field has to be visible before it can take the
        // focus. Selecting everything makes the typed text replace the old value, and Return
        // finishes the entry.
        QTest::mouseClick(analysis<QPushButton>(pencil), Qt::LeftButton);
        auto *edit = analysis<QLineEdit>(field);
        ASSERT_TRUE(edit && edit->isVisible()) << field;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
};

} // namespace

// Every value that a save writes into the picture file, changed through the widget a person uses
// for it, marks the picture as holding unsaved edits, so that closing asks before it is lost.
TEST(UnsavedEdits, EveryFieldASaveWritesMarksThePictureWhenChangedThroughItsWidget)
{
    using Change = std::function<void(EditedThroughWidgets &)>;
    // Each row pairs a description, used to label failures, with the steps a person would take for
    // that edit.
    const std::pair<const char *, Change> rows[] = {
        {"remark typed on the note page",
         [](EditedThroughWidgets &w) {
             QTest::mouseClick(w.dock()->pictureNoteDockPushButton, Qt::LeftButton);
             auto *remark = w.note<Zorvik::CFieldTextEdit>("textEdit");
             ASSERT_NE(remark, nullptr);
             // Import notices may have taken the activation: the person's click brings it back.
             QApplication::setActiveWindow(&w.window);
             ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
             remark->setFocus();
             ASSERT_TRUE(remark->hasFocus());
             QTest::keyClicks(remark, "hiss at the flange");
             ASSERT_TRUE(remark->toPlainText().contains("hiss at the flange")) << qPrintable(remark->toPlainText());
             w.dock()->pictureNoteDockPushButton->setFocus(); // the remark is taken when the field is left
             ASSERT_FALSE(remark->hasFocus());
         }},
        {"annotation option chosen on the note page",
         [](EditedThroughWidgets &w) {
             QTest::mouseClick(w.dock()->pictureNoteDockPushButton, Qt::LeftButton);
             QTest::mouseClick(w.note<QPushButton>("pushButtonEdit"), Qt::LeftButton);
             auto *tree = w.note<QTreeWidget>("treeWidget");
             ASSERT_NE(tree, nullptr);
             ASSERT_GT(tree->topLevelItemCount(), 0);
             QTreeWidgetItem *category = tree->topLevelItem(0);
             // Looks for the first option without a mark, so that the click sets a new one. If all
             // are marked, the index reaches childCount and the assertion below stops the row.
             int unmarked = 0;
             while (unmarked < category->childCount() && category->child(unmarked)->data(0, CheckedRole).toBool())
                 ++unmarked;
             ASSERT_LT(unmarked, category->childCount());
             const QRect rect = tree->visualItemRect(category->child(unmarked));
             // Item views take mouse events on their viewport, and visualItemRect gives viewport
             // coordinates. The click lands 8 pixels inside the item's left edge, halfway down.
             QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 8, rect.center().y()));
             // This button belongs to the note page and does not stand for saving the file: the
             // picture must still count as unsaved afterwards.
             QTest::mouseClick(w.note<QPushButton>("pushButtonSave"), Qt::LeftButton);
         }},
        {"distance typed on the analysis page",
         [](EditedThroughWidgets &w) {
             // The typed value is worked out from the current distance, 2.5 above it, so it is a
             // change whatever the sample holds.
             w.typeInto("gasLeakingDistanceEditButton", "gasLeakingDistanceLineEdit",
                        AudioPubicFunc::numberText(w.picture->distance() + 2.5, 1));
         }},
        {"pressure typed on the analysis page",
         [](EditedThroughWidgets &w) { w.typeInto("pressureEditButton", "pressureLineEdit", QStringLiteral("250")); }},
        {"leak type chosen on the analysis page",
         [](EditedThroughWidgets &w) {
             auto *types = w.analysis<QComboBox>("leakingTypeValueComboBox");
             ASSERT_TRUE(types && types->count() > 1);
             types->setFocus();
             // Down, except on the last entry, where it would change nothing. With three entries
             // and index 2, 2 + 1 < 3 is false and Up is sent.
             QTest::keyClick(types, types->currentIndex() + 1 < types->count() ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"gas chosen on the analysis page",
         [](EditedThroughWidgets &w) {
             auto *canned = w.analysis<QAbstractButton>("cannedGasRadioButton");
             auto *compressed = w.analysis<QAbstractButton>("compressedGasRadioButton");
             ASSERT_TRUE(canned && compressed);
             // Clicking the radio button that is already checked would change nothing, so the
             // other one is clicked.
             QTest::mouseClick(canned->isChecked() ? compressed : canned, Qt::LeftButton);
         }},
        {"lower display limit moved on the range slider",
         [](EditedThroughWidgets &w) {
             w.window.audioRangeSlider->horizontalSlider->setFocus();
             QTest::keyClick(w.window.audioRangeSlider->horizontalSlider, Qt::Key_PageUp);
         }},
        {"palette chosen in the tool bar",
         [](EditedThroughWidgets &w) {
             QComboBox *palettes = w.window.topToolWidget->PseudoColorCombo;
             palettes->setFocus();
             QTest::keyClick(palettes, palettes->currentIndex() + 1 < palettes->count() ? Qt::Key_Down : Qt::Key_Up);
         }},
        {"grey image switched in the tool bar",
         [](EditedThroughWidgets &w) { QTest::mouseClick(w.window.topToolWidget->grayImageSwitch, Qt::LeftButton); }},
        {"opacity moved in the tool bar's slider",
         [](EditedThroughWidgets &w) {
             QTest::mouseClick(w.window.topToolWidget->pellucidityBtn, Qt::LeftButton);
             QSlider *slider = w.window.topToolWidget->pelluciditySlider()->pSlider;
             slider->setFocus();
             // Page Down has no effect at the minimum, so Page Up is used there.
             QTest::keyClick(slider, slider->value() > slider->minimum() ? Qt::Key_PageDown : Qt::Key_PageUp);
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.first);
        // Each row gets a new window and a newly imported picture, so an edit from an earlier row
        // cannot mark this one.
        EditedThroughWidgets w;
        ASSERT_NE(w.picture, nullptr);
        ASSERT_NE(w.dock(), nullptr);
        ASSERT_FALSE(w.picture->hasUnsavedEdits()) << "a picture just imported";
        // The same empty image goes into both keys, so a difference between them comes from the
        // picture's values.
        const QByteArray before = PictureSaveInput::of(*w.picture, QImage()).editsKey();
        // A failed ASSERT inside the row leaves only the lambda; the two checks below still run
        // and the loop goes on.
        row.second(w);
        // The key shows that the widget changed a value a save would write; the flag on the next
        // line shows that the picture noticed it.
        EXPECT_NE(PictureSaveInput::of(*w.picture, QImage()).editsKey(), before) << "the widget changed no saved value";
        EXPECT_TRUE(w.picture->hasUnsavedEdits());
    }
}
