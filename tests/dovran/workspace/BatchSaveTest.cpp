/*
 * Drives batch saving and report requests through a shown main window and checks what the user and
 * the disk are left with. The fixture imports sample pictures; a ModalScript, put in scope before
 * batchSelectWidget is called, then answers the selection, folder and tip dialogs in the order of
 * its steps. The small functions at the top build those steps. Once the call has returned, the
 * tests read the message bar, the collected tip texts and the written files. Name planning is also
 * tested by itself, without a window, and reports go to a fake editor that records its requests.
 */
#include "support/ModalScript.h"
#include "FolderReceiver.h"
#include "WorkspaceSamples.h"
#include "support/EnglishCatalogue.h"

#include "dovran/base/settings/LocationsSetting.h"
#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioFileListView.h"
#include "dovran/workspace/AudioFileListViewModel.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/AudioPicturesSortProxyModel.h"
#include "dovran/workspace/BatchCollisionQuestion.h"
#include "dovran/workspace/BatchSaveTargets.h"
#include "dovran/workspace/ImageSelectRoles.h"
#include "dovran/workspace/ImageSelectWidget.h"
#include "dovran/workspace/AbstractReportEditor.h"
#include "dovran/workspace/ReportEditorEntry.h"
#include "dovran/workspace/TopToolWidget.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "platform/zorvik/CIconTextProgressBar.h"
#include "platform/zorvik/CModalTipDialog.h"
#include "platform/zorvik/CNomalMessage.h"
#include "platform/zorvik/FormControls.h"
#include "platform/zorvik/WorkspaceControls.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Orlune;

namespace {

// Posts the click to the event loop instead of making it at once, so the running step returns
// before the click closes its dialog. It works by name because click is a slot of QAbstractButton.
void queuedClick(QAbstractButton *button)
{
    QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

// Steps of a modal script.
ModalScript::Step tickAllAndConfirm()
{
    // A modal of another type fails the test here; ASSERT leaves just this lambda, not the test
    // body.
    return [](QWidget *modal) {
        auto *dialog = qobject_cast<ImageSelectWidget *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectAllCheckBox->click();
        queuedClick(dialog->GetConfirmBtn());
    };
}

// Finds the card by its file path and clicks it as a user would. If no card has the path, nothing
// is ticked and the dialog is confirmed all the same, so the caller's later checks have to notice.
ModalScript::Step tickOneAndConfirm(const QString &path)
{
    // The path is captured by value because the step runs after this function has returned.
    return [path](QWidget *modal) {
        auto *dialog = qobject_cast<ImageSelectWidget *>(modal);
        ASSERT_NE(dialog, nullptr);
        QAbstractItemModel *cards = dialog->listView->model();
        for (int row = 0; row < cards->rowCount(); ++row) {
            const QModelIndex card = cards->index(row, 0);
            // Item views take mouse events on their viewport, and visualRect answers in the
            // viewport's coordinates.
            if (card.data(ImageSelectRoles::FilePath).toString() == path)
                QTest::mouseClick(dialog->listView->viewport(), Qt::LeftButton, {},
                                  dialog->listView->visualRect(card).center());
        }
        queuedClick(dialog->GetConfirmBtn());
    };
}

// Works on Qt's own file dialog, whose child widgets can be reached; the name edit is found by the
// object name Qt gives it.
ModalScript::Step chooseFolder(const QString &folder)
{
    return [folder](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // With nothing typed, the dialog answers the folder it shows.
        dialog->setDirectory(folder);
        if (auto *typed = dialog->findChild<QLineEdit *>("fileNameEdit"))
            typed->clear();
        // QFileDialog declares accept as protected, so it is invoked by name; queued, like the
        // clicks, to let the step return first.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

// Answers a tip dialog by its button of that object name ("skip": cancel; none: confirm), noting
// its text.
ModalScript::Step answerTip(QStringList *texts, const char *buttonName = nullptr)
{
    // The list is held by pointer and filled while the script runs, so it must outlive the script.
    // Callers declare it before the script's block.
    return [texts, buttonName](QWidget *modal) {
        auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        *texts << dialog->text();
        QAbstractButton *button = dialog->GetConfirmBtn();
        if (buttonName && QLatin1String(buttonName) == QLatin1String("skip"))
            button = dialog->GetCancelBtn();
        else if (buttonName)
            button = dialog->findChild<QPushButton *>(buttonName);
        // A button name that the dialog does not have gives null and fails here; the text has been
        // noted by then.
        ASSERT_NE(button, nullptr);
        queuedClick(button);
    };
}

// Reads the file with the application's own loader into a throwaway picture, which proves more
// than that a file of this name exists.
bool loads(const QString &path)
{
    AudioPicture picture;
    return AudioPubicFunc::loadPictureFile(path, &picture);
}

class FakeReportEditor : public QWidget, public AbstractReportEditor
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QList<QStringList> requests;
    QWidget *editorWidget() override { return this; }
    void onExportAudioReports(QStringList ids) override { requests << ids; }
    bool allowClose() override { return true; }
};

// Members are destroyed in reverse order, so the window goes before the samples and the catalogue
// it was used with. Keep the window declared after both.
struct BatchFixture : ::testing::Test
{
    keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    std::unique_ptr<AudioMainWindow> window;
    QStringList paths;

    // The catalogue comes first because several tests compare whole English sentences. The wait
    // for exposure lets the window be laid out before a test sends it mouse clicks.
    void SetUp() override
    {
        ASSERT_TRUE(english.loaded());
        window = std::make_unique<AudioMainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // The factory outlives a single test, while the one set by the report test refers to that
    // test's local variables; it is cleared so that no later window calls it.
    void TearDown() override { ReportEditorEntry::setFactory(nullptr); }
    // A higher number means a later capture day: import(3) makes p0 of 10 May, p1 of 11 May and p2
    // of 12 May, so the last path is the newest picture. Tests that depend on the newest-first
    // order rely on this.
    void import(int count)
    {
        for (int i = 0; i < count; ++i)
            paths << samples.picture(QString("p%1.jpeg").arg(i), QString("2024:05:1%1 09:30:00").arg(i).toStdString());
        window->topToolWidget->importPaths(paths);
    }
    // Searches the manager's pictures by their present path. An empty string means that no picture
    // has it, which is also the answer for the old path after setFilePath.
    QString idOfPath(const QString &path)
    {
        for (const auto &entry : samples.manager().pictures())
            if (entry.second->filePath() == path)
                return entry.first;
        return QString();
    }
    // Gives an empty text while the window has no message bar, so comparisons fail cleanly instead
    // of dereferencing null.
    QString message() const { return window->messageBar() ? window->messageBar()->msgText() : QString(); }
};

} // namespace

// Five pictures are chosen and two of them point into a folder that does not exist, so three are
// saved and two fail.
TEST_F(BatchFixture, InPlaceBatchCountsItsFailuresInOneMessage)
{
    import(5);
    // Two pictures whose folder has gone cannot be written.
    samples.manager().picture(idOfPath(paths[1]))->setFilePath(samples.folder() + "/gone/p1.jpeg");
    samples.manager().picture(idOfPath(paths[3]))->setFilePath(samples.folder() + "/gone/p3.jpeg");
    QStringList tips;
    {
        // The second step is a spare: a success dialog shown by mistake would be answered and its
        // text noted. A count of one step proves that the selection was the only dialog.
        ModalScript script({tickAllAndConfirm(), answerTip(&tips)});
        window->batchSelectWidget(ImageSelectWidget::SaveInPlaceMode);
        EXPECT_EQ(script.stepsRun(), 1u);
    }
    EXPECT_TRUE(tips.isEmpty()) << "no success dialog after a failure";
    EXPECT_EQ(message(), AudioMainWindow::tr("ImagesSavedSuccMsg").arg(3).arg(2));
    // An untranslated key without placeholders would make both sides of the comparison above
    // equal, so the two numbers are looked for as well.
    EXPECT_TRUE(message().contains("3") && message().contains("2")) << message().toStdString();
    EXPECT_EQ(window->messageBar()->state(), 1);
    EXPECT_EQ(window->batchDialog, nullptr);
}

// Follows a batch into a folder to its end: the files, the count in the dialog, the button that
// opens the folder, and the remembered save location.
TEST_F(BatchFixture, FolderBatchWritesEveryPictureAndOpensTheChosenFolder)
{
    import(3);
    QTemporaryDir target;
    // The remembered folder starts as a different one, so that finding the target there afterwards
    // proves the batch stored the choice.
    LocationsSetting().setAudioSaveAsPath(samples.folder());
    FolderReceiver receiver;
    // Takes over file URLs, so the button's request arrives at the receiver and no file manager is
    // started.
    QDesktopServices::setUrlHandler("file", &receiver, "openFolder");
    QStringList tips;
    {
        ModalScript script({tickAllAndConfirm(), chooseFolder(target.path()), [&tips](QWidget *modal) {
                                auto *dialog = qobject_cast<Zorvik::CModalTipDialog *>(modal);
                                ASSERT_NE(dialog, nullptr);
                                tips << dialog->text();
                                // Clicked directly, so the folder is asked for while the dialog is
                                // still open; the confirm that ends the dialog is queued behind
                                // it.
                                dialog->GetNewCustomBtn(0)->click();
                                queuedClick(dialog->GetConfirmBtn());
                            }});
        window->batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode);
    }
    // The handler is removed while the receiver still exists, since it is a local object of this
    // test.
    QDesktopServices::unsetUrlHandler("file");
    EXPECT_EQ(tips, QStringList{"Pictures saved: 3."}) << "the count of a batch, not one picture's words";
    EXPECT_EQ(receiver.opened, QList<QUrl>{QUrl::fromLocalFile(target.path())});
    EXPECT_EQ(LocationsSetting().audioSaveAsPath(), target.path());
    for (const QString &path : paths)
        EXPECT_TRUE(loads(target.filePath(QFileInfo(path).fileName()))) << path.toStdString();
}

// A chosen picture that left the list before its save (removed, its file gone) is not written:
// it is named among the failures, never counted as saved; in place and into a folder alike.
TEST_F(BatchFixture, APictureGoneBeforeItsSaveIsNamedAmongTheFailures)
{
    import(3);
    QTemporaryDir target;
    // Both modes run on one set of pictures, which shrinks by one each round: p2 goes in the
    // first, leaving two to save, and p1 in the second, leaving one.
    for (const int mode : {int(ImageSelectWidget::SaveInPlaceMode), int(ImageSelectWidget::SaveIntoFolderMode)}) {
        SCOPED_TRACE(mode);
        const QString gone = paths.takeLast();
        const QString goneId = idOfPath(gone);
        ASSERT_FALSE(goneId.isEmpty());
        // The picture is removed after it was ticked and before the confirm, so the selection
        // still names an id that the manager has dropped.
        const ModalScript::Step tickAllThenRemoveOne = [&](QWidget *modal) {
            auto *dialog = qobject_cast<ImageSelectWidget *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->selectAllCheckBox->click();
            samples.manager().deletePicture(goneId);
            // With the file gone too, a save that wrote the picture after all would show as a file
            // that exists again.
            QFile::remove(gone);
            queuedClick(dialog->GetConfirmBtn());
        };
        QStringList tips;
        {
            std::vector<ModalScript::Step> steps{tickAllThenRemoveOne};
            // Saving in place asks for no folder, so the step is added for the other mode alone; a
            // surplus step here would meet the wrong dialog.
            if (mode == ImageSelectWidget::SaveIntoFolderMode)
                steps.push_back(chooseFolder(target.path()));
            steps.push_back(answerTip(&tips));
            ModalScript script(steps);
            window->batchSelectWidget(mode);
        }
        EXPECT_TRUE(tips.isEmpty()) << "no success dialog: " << tips.join('|').toStdString();
        // The path taken off above is already missing from the list: two saved and one failed in
        // the first round, one and one in the second.
        const int saved = int(paths.size());
        EXPECT_EQ(message(), AudioMainWindow::tr("ImagesSavedSuccMsg").arg(saved).arg(1));
        EXPECT_EQ(window->messageBar()->details(), QStringList{gone});
        EXPECT_FALSE(QFile::exists(gone)) << "nothing wrote the removed picture";
    }
    // Only the second round writes here, and by then p2 and p1 are both gone.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::Files), QStringList{"p0.jpeg"});
}

// The batch runs behind the progress overlay while the window's event loop goes on: the overlay
// counts the pictures saved, and its cancel starts no further save. The pictures saved before
// the cancel are whole, the message says how many, and nothing half-written is left behind.
TEST_F(BatchFixture, BatchSaveShowsItsProgressAndStopsOnCancel)
{
    // More pictures than the saves that run at once, so that a cancel leaves some unsaved.
    const int count = QThread::idealThreadCount() + 6;
    import(count);
    // The bounds below are in terms of count, so it has to be the number of pictures really
    // imported.
    ASSERT_EQ(int(samples.manager().pictures().size()), count);
    QTemporaryDir target;
    ProgressWidget *overlay = window->topToolWidget->progress();
    QList<int> shown;
    bool cancelShown = false;
    int totalShown = 0;
    // The lambda refers to local variables and has no context object to end it, so it is
    // disconnected by hand before they go out of scope.
    QMetaObject::Connection watch =
        QObject::connect(overlay->pProgressBar, &QProgressBar::valueChanged, [&](int percent) {
            // A value of zero is the bar being reset, not a picture saved, and must not trigger
            // the cancel.
            if (percent == 0)
                return;
            shown << percent;
            totalShown = std::max(totalShown, overlay->m_nTotalCount);
            cancelShown = cancelShown || (overlay->isVisible() && overlay->cancelButton()->isVisible());
            // Cancels on the first progress shown, from inside the signal, which leaves as much of
            // the batch undone as possible.
            if (shown.size() == 1)
                QTest::mouseClick(overlay->cancelButton(), Qt::LeftButton);
        });
    {
        ModalScript script({tickAllAndConfirm(), chooseFolder(target.path())});
        window->batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode);
    }
    QObject::disconnect(watch);

    EXPECT_EQ(totalShown, count);
    EXPECT_TRUE(cancelShown);
    ASSERT_FALSE(shown.isEmpty());
    // Equal neighbours pass as well; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the bar only moves forward";
    EXPECT_FALSE(overlay->isVisible());

    // Hidden files are listed too, so that a leftover under a dot name would be counted and then
    // fail to load.
    const QStringList written = QDir(target.path()).entryList(QDir::Files | QDir::Hidden);
    // The exact number depends on how many saves were already running at the cancel. At least one
    // is done, as the cancel waits for the first progress, and with 8 threads there are 14
    // pictures, so some remain.
    EXPECT_GE(written.size(), 1);
    EXPECT_LT(written.size(), count) << "the cancel stopped the batch";
    for (const QString &name : written)
        EXPECT_TRUE(loads(target.filePath(name))) << name.toStdString() << " is whole";
    // The number told to the user has to equal the number of files found on disk.
    EXPECT_EQ(message(), AudioMainWindow::tr("BatchSaveCancelledMsg").arg(written.size()));
    EXPECT_EQ(window->messageBar()->state(), 1);
}

// Two pictures of one name from different folders, and a file of that name already in the target
// folder: one question, and each answer keeps every file that was there unless told otherwise.
TEST_F(BatchFixture, NameCollisionsAreAskedOnceAndNeverOverwriteSilently)
{
    struct Case
    {
        const char *answer;
        QStringList written;      // file names in the target folder besides the old file
        bool oldFileKept;
    };
    // p0 is free in every case. Keeping both leaves the old file and numbers the two newcomers (1)
    // and (2). Skipping writes neither. Overwriting gives the old name to one of them, and the
    // other still gets (1), so the batch does not overwrite its own output.
    const Case cases[] = {
        {BatchCollisionQuestion::keepBothButtonName, {"p0.jpeg", "same (1).jpeg", "same (2).jpeg"}, true},
        {"skip", {"p0.jpeg"}, true},
        {BatchCollisionQuestion::overwriteButtonName, {"p0.jpeg", "same (1).jpeg"}, false},
    };
    QTemporaryDir otherFolder;
    import(1);
    const QString first = samples.picture("same.jpeg", "2024:06:01 09:30:00");
    QFile::copy(first, otherFolder.filePath("same.jpeg"));
    paths << first << otherFolder.filePath("same.jpeg");
    // The list includes p0, which was imported before; the count of three below shows that a
    // repeated path adds no second picture.
    window->topToolWidget->importPaths(paths);
    ASSERT_EQ(samples.manager().pictures().size(), 3u);

    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // A fresh folder for each answer, so that one case's files cannot collide with the next
        // one's.
        QTemporaryDir target;
        const QString old = target.filePath("same.jpeg");
        {
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a file that was there before");
        }
        QStringList tips;
        {
            ModalScript script({tickAllAndConfirm(), chooseFolder(target.path()), answerTip(&tips, c.answer),
                                answerTip(&tips)});
            window->batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode);
        }
        ASSERT_FALSE(tips.isEmpty());
        // Both pictures named same.jpeg count as taken, and p0 does not, hence 2.
        EXPECT_EQ(tips.first(), BatchCollisionQuestion::tr("BatchSaveNameTakenMsg").arg(2));
        QStringList files = QDir(target.path()).entryList(QDir::Files, QDir::Name);
        // The disputed name exists in every case and is judged by its content below, so it is left
        // out of the comparison of names.
        files.removeAll("same.jpeg");
        EXPECT_EQ(files, c.written);
        for (const QString &name : files)
            EXPECT_TRUE(loads(target.filePath(name))) << name.toStdString();
        // The old text's length serves as its mark: the same size means the file was left alone,
        // another size that a picture replaced it.
        EXPECT_EQ(QFile(old).size() == qint64(strlen("a file that was there before")), c.oldFileKept);
        if (!c.oldFileKept) {
            EXPECT_TRUE(loads(old));
        }
        // Skipped pictures are no failure: the success dialog counts them apart.
        ASSERT_EQ(tips.size(), 2);
        // Skipping leaves one saved picture and two skipped; the other answers save all three.
        if (QLatin1String(c.answer) == QLatin1String("skip"))
            EXPECT_EQ(tips.last(), "The picture has been saved. Skipped because the name was taken: 2.");
        else
            EXPECT_EQ(tips.last(), "Pictures saved: 3.");
    }
}

// The selection shows the cards in the file list's order (newest first, equal times by name as the
// list has them) and fills its width with as many columns as the cards fit (four; not three).
TEST_F(BatchFixture, SelectionListsTheCardsInTheFileListsOrderUsingItsWidth)
{
    // Equal capture times in shuffled name order, so neither the time nor the order of import can
    // produce the expected list by accident.
    for (const QString name : {"b", "d", "a", "e", "c"})
        paths << samples.picture(name + ".jpeg", "2024:05:17 09:30:00");
    paths << samples.picture("newest.jpeg", "2024:05:18 09:30:00");
    window->topToolWidget->importPaths(paths);
    QStringList listed;
    // Reads through the proxy, since the sorting is done there and the source model may hold
    // another order.
    for (int row = 0; row < window->listView->proxy()->rowCount(); ++row)
        listed << QFileInfo(window->listView->proxy()->index(row, 0).data(PicturePathRole).toString()).fileName();
    // Pins the list's own order first; otherwise the comparison below could pass with both sides
    // wrong in the same way.
    ASSERT_EQ(listed, (QStringList{"newest.jpeg", "e.jpeg", "d.jpeg", "c.jpeg", "b.jpeg", "a.jpeg"}));

    QStringList offered;
    int columns = 0;
    {
        ModalScript script({[&](QWidget *modal) {
            auto *dialog = qobject_cast<ImageSelectWidget *>(modal);
            ASSERT_NE(dialog, nullptr);
            QAbstractItemModel *cards = dialog->listView->model();
            // Cards in one column share their left edge, so the number of different left edges is
            // the number of columns. Six cards are enough to fill a row of four.
            QSet<int> lefts;
            for (int row = 0; row < cards->rowCount(); ++row) {
                offered << QFileInfo(cards->index(row, 0).data(ImageSelectRoles::FilePath).toString()).fileName();
                lefts << dialog->listView->visualRect(cards->index(row, 0)).left();
            }
            columns = int(lefts.size());
            queuedClick(dialog->GetCancelBtn());
        }});
        window->batchSelectWidget(ImageSelectWidget::SaveInPlaceMode);
    }
    EXPECT_EQ(offered, listed);
    EXPECT_GE(columns, 4) << "the dialog's width of four cards holds four columns";
}

// The numbered name skips names already in the folder; a picture saved into its own folder is
// a save in place, not a collision.
TEST(BatchSaveTargets, NumberedNamesAreFreeAndTheOwnFileIsNoCollision)
{
    QTemporaryDir folder;
    // The files stay empty, because planning the targets is about names and paths and not about
    // content.
    for (const QString name : {"x.jpeg", "x (1).jpeg", "own.jpeg"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // x.jpeg comes from elsewhere and meets a file of its name; own.jpeg would be written onto
    // itself.
    const QList<BatchSaveTarget> targets =
        planFolderTargets({{"a", "/elsewhere/x.jpeg"}, {"b", folder.filePath("own.jpeg")}}, folder.path());
    EXPECT_EQ(collisionCount(targets), 1);
    const QList<BatchSaveTarget> kept = resolveCollisions(targets, BatchCollisionChoice::KeepBoth);
    ASSERT_EQ(kept.size(), 2);
    // x.jpeg and x (1).jpeg are both on disk, so the first free number is 2.
    EXPECT_EQ(kept[0].path, folder.filePath("x (2).jpeg"));
    EXPECT_EQ(kept[1].path, folder.filePath("own.jpeg"));
}

// The report entry: one hidden report editor per window, built when the first report is asked
// for; the report button hands it the current picture, the report menu's batch the ticked pictures.
TEST_F(BatchFixture, ReportEntryHandsPicturesToTheReportEditor)
{
    int built = 0;
    FakeReportEditor *editor = nullptr;
    ReportEditorEntry::setFactory([&](QWidget *parent) {
        ++built;
        return editor = new FakeReportEditor(parent);
    });
    // Replaces the fixture's window, which was built before the factory was set, so the whole life
    // of this one runs with the fake.
    window = std::make_unique<AudioMainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    import(2);
    EXPECT_EQ(built, 0) << "no report editor before a report is asked for";

    QTest::mouseClick(window->exportReportButton, Qt::LeftButton);
    ASSERT_EQ(built, 1);
    EXPECT_EQ(window->reportEditor(), editor);
    // The factory's parent argument is the window itself, which makes the window the editor's
    // owner.
    EXPECT_EQ(editor->parentWidget(), window.get());
    EXPECT_TRUE(editor->isHidden());
    EXPECT_TRUE(editor->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowStaysOnBottomHint);
    ASSERT_EQ(editor->requests.size(), 1);
    EXPECT_EQ(editor->requests[0], QStringList{samples.manager().currentPictureId()});

    {
        ModalScript script({tickAllAndConfirm()});
        window->batchSelectWidget(ImageSelectWidget::ReportMode);
    }
    ASSERT_EQ(editor->requests.size(), 2);
    // The ids come in the list's order, newest first: p1 of 11 May before p0 of 10 May.
    EXPECT_EQ(editor->requests[1], (QStringList{idOfPath(paths[1]), idOfPath(paths[0])}));

    // A rejected selection hands nothing on.
    {
        ModalScript script({[](QWidget *modal) {
            queuedClick(qobject_cast<ImageSelectWidget *>(modal)->GetCancelBtn());
        }});
        window->batchSelectWidget(ImageSelectWidget::ReportMode);
    }
    EXPECT_EQ(editor->requests.size(), 2);
    EXPECT_EQ(built, 1) << "one editor serves every report";
}

// "Save all as" of another picture of the same name into the folder of the current picture writes
// over its file: a click on the current card reads the file again, so that saving the current
// picture afterwards keeps what the batch wrote instead of the stale picture in memory.
TEST_F(BatchFixture, AClickOnTheCurrentCardReloadsItWhenABatchOverwroteItsFile)
{
    QTemporaryDir otherFolder;
    const QString current = samples.picture("same.jpeg", "2024:06:01 09:30:00");
    const QString written = otherFolder.filePath("same.jpeg");
    // The second file has the same name but the content of an older picture, so the capture time
    // later tells whose content a file holds.
    ASSERT_TRUE(QFile::copy(samples.picture("older.jpeg", "2024:01:02 08:00:00"), written));
    window->topToolWidget->importPaths({current, written});
    const QString currentId = idOfPath(current);
    ASSERT_EQ(samples.manager().currentPictureId(), currentId) << "the newest picture is current";
    // Noted before the batch; January here against June for the current picture.
    const std::uint64_t writtenTime = samples.manager().picture(idOfPath(written))->captureTime();

    QStringList tips;
    {
        // Ticks the older picture alone and sends it to the folder of the current one, where its
        // name is taken; the answer is to overwrite.
        ModalScript script({tickOneAndConfirm(written), chooseFolder(samples.folder()),
                            answerTip(&tips, BatchCollisionQuestion::overwriteButtonName), answerTip(&tips)});
        window->batchSelectWidget(ImageSelectWidget::SaveIntoFolderMode);
    }
    ASSERT_EQ(tips.size(), 2);
    // The batch changed the file but not the picture in memory, which is now marked for reloading.
    const AudioPicture *stale = samples.manager().picture(currentId);
    ASSERT_TRUE(stale->reloadPending());

    AudioFileListView *list = window->listView;
    QModelIndex card;
    for (int row = 0; row < list->proxy()->rowCount(); ++row)
        if (list->proxy()->index(row, 0).data(PictureIdRole).toString() == currentId)
            card = list->proxy()->index(row, 0);
    ASSERT_TRUE(card.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(card).topLeft() + QPoint(50, 60));
    // The picture is fetched again because reloading may replace the object; the pointer taken
    // before the click is not used any more.
    const AudioPicture *reloaded = samples.manager().picture(currentId);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_FALSE(reloaded->reloadPending());
    EXPECT_EQ(reloaded->captureTime(), writtenTime) << "the picture is what the batch wrote";

    {
        ModalScript script({answerTip(&tips)});
        window->saveCurrentPicture();
    }
    ASSERT_EQ(tips.size(), 3) << "the save's success dialog";
    // Loaded from disk into a new picture: a save of the stale one would have put the June time
    // back.
    AudioPicture saved;
    ASSERT_TRUE(AudioPubicFunc::loadPictureFile(current, &saved));
    EXPECT_EQ(saved.captureTime(), writtenTime);
}

#include "BatchSaveTest.moc"
