/*
 * Runs imports through TopToolWidget on files that WorkspaceSamples makes, and reads the outcome
 * from the picture manager, the message bar, the emitted signals and the saved start folder. Files
 * go in either through importPaths directly or by a click on LeadButton, which leads through modal
 * dialogs; the click returns only after they close, so their answers are scheduled beforehand.
 * Spies and ProgressLog hear just what is emitted after they are connected, hence their place
 * before or after a given import. Messages are compared in English, so the catalogue is loaded
 * first and kept for the whole test.
 */
#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"
#include "support/ModalScript.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/ImportReport.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Orlune;

namespace {

QStringList pictureNames(AudioPictureManager &manager)
{
    QStringList names;
    for (const auto &entry : manager.pictures())
        names << entry.second->name();
    // Sorted, so that the expectations do not depend on the order in which the manager keeps its
    // pictures.
    names.sort();
    return names;
}

// The progress numbers, received on the GUI thread: the task emits them from its workers.
// With them, the overlay's text and where the overlay stands against its window's centre, as a
// person sees them while the import runs.
struct ProgressLog : QObject
{
    explicit ProgressLog(TopToolWidget &tools)
    {
        // With this log as the context object, the queued call runs in the log's thread, where
        // reading widgets is allowed, and the connection ends with the log. The overlay is read on
        // delivery, not on emission. The tests look at the lists right after importPaths, so they
        // rely on it handling queued events before it returns.
        connect(
            &tools, &TopToolWidget::signalHandleProgress, this,
            [this, &tools](int n) {
                numbers << n;
                ProgressWidget *overlay = tools.progress();
                texts << overlay->pProgressBar->customText();
                offsets << overlay->geometry().center() - tools.window()->geometry().center();
            },
            Qt::QueuedConnection);
    }
    QList<int> numbers;
    QStringList texts;
    QList<QPoint> offsets;
};

} // namespace

TEST(Import, LoadsTheAcousticPicturesSkipsTheRestAndReportsTheCount)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    const QStringList paths = {samples.picture("one.jpeg", "2024:05:17 09:30:00"), samples.plainFile("plain.jpeg"),
                               samples.picture("two.jpeg", "2024:05:18 09:30:00", 0),
                               samples.plainFile("empty.jpeg")};
    TopToolWidget tools;
    QSignalSpy over(&tools, &TopToolWidget::signalImportPicOver);
    ProgressLog progress(tools);
    QSignalSpy reset(&samples.manager(), &AudioPictureManager::signalDataReset);
    tools.importPaths(paths);

    EXPECT_EQ(pictureNames(samples.manager()), QStringList({"one", "two"}));
    ASSERT_EQ(over.count(), 1);
    EXPECT_TRUE(over.at(0).at(0).toBool());
    // One reset for the whole import, not one for each of the two pictures.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_NE(tools.messageBar(), nullptr);
    EXPECT_EQ(tools.messageBar()->msgText(), "Pictures imported: 2. Files skipped: 2, listed below with the reasons.");
    EXPECT_EQ(tools.messageBar()->details(),
              QStringList({"plain.jpeg (not an acoustic picture)", "empty.jpeg (not an acoustic picture)"}));
    EXPECT_EQ(tools.messageBar()->state(), 0);
    // Each step says how many of how many files, on an overlay centred on its window.
    ASSERT_FALSE(progress.texts.isEmpty());
    const QRegularExpression counted(R"(^Importing\.\.\. ([1-4]) of 4 \((\d+)%\)$)");
    for (const QString &text : progress.texts) {
        const QRegularExpressionMatch match = counted.match(text);
        ASSERT_TRUE(match.hasMatch()) << qPrintable(text);
        const int done = match.captured(1).toInt();
        // Four files make steps of 25%, so "3 of 4" must read 75%.
        EXPECT_EQ(match.captured(2).toInt(), done < 4 ? done * 25 : 100) << qPrintable(text);
    }
    // Integer centres are rounded, so a one-pixel offset is let through, on one axis only: (1, 0)
    // passes, (1, 1) has length 2 and fails.
    for (const QPoint &offset : progress.offsets)
        EXPECT_LE(offset.manhattanLength(), 1) << offset.x() << "," << offset.y();
    QList<int> numbers = progress.numbers;
    // Workers may report in any order. Once sorted, the list equals 1 to 4 only if each count
    // arrived exactly once.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, QList<int>({1, 2, 3, 4}));
    EXPECT_FALSE(tools.progress()->isVisible());
    EXPECT_EQ(tools.progress()->m_nTotalCount, 0);
    // An import stores the folder of its files, which the button later uses as its start folder.
    EXPECT_EQ(LocationsSetting().audioLeadPath(), QDir(samples.folder()).absolutePath());
}

TEST(Import, FailedImportKeepsTheLoadedPicturesAndNamesTheCause)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    TopToolWidget tools;
    tools.importPaths({samples.picture("kept.jpeg", "2024:05:17 09:30:00")});
    ASSERT_EQ(pictureNames(samples.manager()), QStringList({"kept"}));

    QSignalSpy over(&tools, &TopToolWidget::signalImportPicOver);
    // Connected after the first import, so a count of 0 means that the failing import did not
    // clear the manager on its way to finding nothing to load.
    QSignalSpy cleared(&samples.manager(), &AudioPictureManager::signalClear);
    const QString bad = samples.plainFile("bad.jpeg");
    tools.importPaths({bad});
    EXPECT_EQ(pictureNames(samples.manager()), QStringList({"kept"}));
    EXPECT_EQ(cleared.count(), 0);
    // The leading space joins the list of skipped files to the sentence that names the cause.
    const auto notAPicture = [](const QString &path) {
        return ' ' + ImportReport::skippedText({{path, PictureLoadFailure::NotAcousticPicture}});
    };
    const QString noPicture = "None of the chosen files is an acoustic picture. Please choose acoustic pictures.";
    EXPECT_EQ(tools.messageBar()->msgText(), noPicture + notAPicture(bad));
    EXPECT_EQ(tools.messageBar()->state(), 1);
    ASSERT_EQ(over.count(), 1);
    // The flag is true although this import loaded nothing; the earlier picture is still in the
    // manager.
    EXPECT_TRUE(over.at(0).at(0).toBool());

    // A first path of 260 characters or more names the path length.
    const QString base = samples.folder() + "/";
    // The 5 stands for the characters of ".jpeg". A base of 40 characters gets 215 x's: 40 + 215 +
    // 5 = 260. No file is created there, so the reason for skipping it is CannotOpen.
    const QString longPath = base + QString(260 - base.size() - 5, 'x') + ".jpeg";
    ASSERT_EQ(longPath.size(), 260);
    const QString bad2 = samples.plainFile("bad2.jpeg");
    tools.importPaths({longPath, bad2});
    EXPECT_EQ(tools.messageBar()->msgText(),
              "Import failed. The file path is too long. " + ImportReport::skippedText({{longPath, PictureLoadFailure::CannotOpen},
                                                     {bad2, PictureLoadFailure::NotAcousticPicture}}));
    // One character below the limit: the file is just as impossible to open, but the cause is now
    // the general one.
    const QString shorter = base + QString(259 - base.size() - 5, 'x') + ".jpeg";
    tools.importPaths({shorter});
    EXPECT_EQ(tools.messageBar()->msgText(),
              noPicture + ' ' + ImportReport::skippedText({{shorter, PictureLoadFailure::CannotOpen}}));
    EXPECT_EQ(pictureNames(samples.manager()), QStringList({"kept"}));
}

TEST(Import, AcceptsThreeHundredFilesAndRefusesThreeHundredAndOne)
{
    keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    TopToolWidget tools;
    tools.importPaths({samples.picture("kept.jpeg", "2024:05:17 09:30:00")});
    const QString plain = samples.plainFile("plain.jpeg");

    ProgressLog progress(tools);
    // The same path 301 times: the limit counts entries, not distinct files.
    tools.importPaths(QStringList(QVector<QString>(301, plain).toList()));
    EXPECT_TRUE(progress.numbers.isEmpty());
    EXPECT_EQ(tools.messageBar()->msgText(), "At most 300 files can be imported at once; 301 were chosen.");
    EXPECT_EQ(pictureNames(samples.manager()), QStringList({"kept"}));

    tools.importPaths(QStringList(QVector<QString>(300, plain).toList()));
    // Exactly 300 also shows that the refused import left no late progress number behind. Repeated
    // paths are not merged: each copy is a step and gets its own line in the details.
    EXPECT_EQ(progress.numbers.size(), 300);
    EXPECT_EQ(tools.messageBar()->msgText(), "None of the chosen files is an acoustic picture. Please choose acoustic "
                                             "pictures. Files skipped: 300, listed below with the reasons.");
    EXPECT_EQ(tools.messageBar()->details(), QStringList(QVector<QString>(300, "plain.jpeg (not an acoustic picture)").toList()));
}

TEST(Import, ButtonAsksForFilesInTheLastFolderAndCancelChangesNothing)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    const QString picture = samples.picture("one.jpeg", "2024:05:17 09:30:00");
    LocationsSetting().setAudioLeadPath(samples.folder());
    TopToolWidget tools;
    tools.show();

    QString seenFolder;
    QStringList seenFilters;
    // Call this before the click: the zero timer fires inside the dialog's own event loop while
    // the click is still waiting. The flag is captured by value because the timer runs after this
    // function has returned.
    auto answer = [&](bool accept) {
        QTimer::singleShot(0, [&, accept] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Read before selectFile, which can move the dialog to the picture's folder and hide
            // where it started.
            seenFolder = dialog->directory().absolutePath();
            seenFilters = dialog->nameFilters();
            if (accept) {
                dialog->selectFile(picture);
                // QFileDialog::accept is protected, so it is invoked by name; reject is public.
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
    };
    answer(false);
    tools.LeadButton->click();
    EXPECT_EQ(seenFolder, QDir(samples.folder()).absolutePath());
    EXPECT_EQ(seenFilters, QStringList({"Acoustic pictures (*.jpeg)"}));
    EXPECT_TRUE(samples.manager().pictures().empty());

    // A start folder that does not exist (a desktop folder many Linux desktops lack) gives way
    // to the home folder; the folder of an import is the next start folder.
    LocationsSetting().setAudioLeadPath(samples.folder() + "/Desktop");
    answer(true);
    tools.LeadButton->click();
    EXPECT_EQ(seenFolder, QDir::home().absolutePath());
    EXPECT_EQ(pictureNames(samples.manager()), QStringList({"one"}));
    EXPECT_EQ(LocationsSetting().audioLeadPath(), QDir(samples.folder()).absolutePath());
}


// The re-import question stays until a person confirms it, and unsaved edits are named at every
// import: cancelling never lets a later import replace edited pictures silently.
TEST(Import, ReimportQuestionIsSettledOnlyByConfirmingAndUnsavedEditsAreAlwaysAsked)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    // The confirmation is kept outside any one widget, so an earlier test could have settled the
    // question already.
    TopToolWidget::resetReimportQuestion();
    WorkspaceSamples samples;
    const QString picture = samples.picture("one.jpeg", "2024:05:17 09:30:00");
    LocationsSetting().setAudioLeadPath(samples.folder());
    TopToolWidget tools;
    tools.show();
    // Imported without the button, so that its first press already finds a picture to ask about.
    tools.importPaths({picture});
    ASSERT_EQ(samples.manager().pictures().size(), 1u);

    QStringList questions;
    // Builds a step that notes the text of all the modal's labels, joined by '|', and then answers
    // it. The answer is queued, so the step has returned before the modal closes.
    const auto question = [&questions](bool accept) {
        return [&questions, accept](QWidget *modal) {
            QStringList texts;
            for (const QLabel *label : modal->findChildren<QLabel *>())
                texts << label->text();
            questions << texts.join(QLatin1Char('|'));
            QMetaObject::invokeMethod(modal, accept ? "accept" : "reject", Qt::QueuedConnection);
        };
    };
    // Cancels the file dialog, so even a confirmed question leads to no import and the loaded
    // picture stays for the next press.
    const auto noFiles = [](QWidget *modal) { QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection); };
    // Returns how many steps ran, which tells how far the click got: 1 for a declined question, 2
    // when the file dialog followed a confirmed one.
    const auto press = [&](std::vector<ModalScript::Step> steps) {
        ModalScript script(std::move(steps));
        tools.LeadButton->click();
        return script.stepsRun();
    };
    EXPECT_EQ(press({question(false)}), 1u);
    EXPECT_EQ(press({question(false)}), 1u) << "a cancelled question is asked again";
    EXPECT_EQ(press({question(true), noFiles}), 2u);
    ASSERT_EQ(questions.size(), 3);
    EXPECT_TRUE(questions.at(2).contains("Importing again replaces the pictures in the list")) << qPrintable(questions.at(2));
    // Confirmed once: the next import goes straight to the file dialog.
    questions.clear();
    // One step ran here too, but it was the file dialog's; the empty question list below confirms
    // it.
    EXPECT_EQ(press({noFiles}), 1u);
    EXPECT_TRUE(questions.isEmpty());

    AudioPicture *loaded = samples.manager().pictures().begin()->second;
    // Any difference from the loaded value makes the picture unsaved, which brings a question back
    // despite the earlier confirmation.
    loaded->setPressure(loaded->pressure() + 50);
    EXPECT_EQ(press({question(false)}), 1u);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.at(0).contains("not been saved: 1")) << qPrintable(questions.at(0));
    EXPECT_EQ(samples.manager().pictures().begin()->second, loaded) << "declining keeps the edited picture";
}
