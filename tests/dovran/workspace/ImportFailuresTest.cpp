// Imports that meet hostile files, a person who cancels and a program that is told to end.
#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/AudioMainWindow.h"
#include "dovran/workspace/ImportFileDialog.h"
#include "dovran/workspace/ImportReport.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/os/TerminationSignals.h"
#include "platform/zorvik/CNomalMessage.h"
#include "support/EnglishCatalogue.h"
#include "support/SamplePictures.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace Orlune;

namespace {

// Collects the warning lines while it lives.
class WarningLog
{
public:
    // The object's lifetime is the period of collection. A Qt message handler is a plain function
    // pointer that carries no object, so the lines are static: keep one WarningLog alive at a
    // time, as a second one would clear the lines of the first.
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    // Returns a copy made under the lock, because Qt calls the handler on whichever thread logs a
    // message.
    static QStringList lines()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }

private:
    // Keeps warnings and drops the rest. Nothing is passed on to the previous handler, so no
    // message is printed while the object lives.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        if (type == QtWarningMsg)
            s_lines << text;
    }
    QtMessageHandler m_previous;
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
};

// A loader that waits until released, as a read from a hung network mount does.
struct HangingLoader
{
    // A shared future can be copied, so all copies of the loader wait for the same promise and one
    // set_value frees them together.
    std::shared_future<void> released;
    bool operator()(const QString &, AudioPicture *, PictureLoadFailure *failure, PictureMemoryBudget *) const
    {
        // Waits without a time limit and takes no notice of a cancel, so an import can end only by
        // leaving this thread behind.
        released.wait();
        *failure = PictureLoadFailure::CannotRead;
        return false;
    }
};

} // namespace

TEST(ImportFailures, SkippedFilesAreNamedOnScreenAndEachWithItsReasonInTheLog)
{
    const keldratest::EnglishCatalogue english;
    ASSERT_TRUE(english.loaded());
    WorkspaceSamples samples;
    const QString fifo = QDir(samples.folder()).filePath("pipe.jpeg");
    // Opening a pipe for reading blocks until someone writes to it, so the import has to recognise
    // it by its type before reading.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = QDir(samples.folder()).filePath("folder.jpeg");
    QDir().mkpath(folder);
    const QStringList plain = {samples.plainFile("a.jpeg"), samples.plainFile("b.jpeg"), samples.plainFile("c.jpeg"),
                               samples.plainFile("d.jpeg"), samples.plainFile("e.jpeg")};
    const QString good = samples.picture("good.jpeg", "2024:05:17 09:30:00");
    TopToolWidget tools;
    WarningLog log;
    // The good picture stands between refused files, so its import shows that a refusal does not
    // end the run. The 7 skipped files are the pipe, the folder and the five plain ones.
    tools.importPaths(QStringList{fifo, folder, good} + plain);

    ASSERT_EQ(samples.manager().pictures().size(), 1u);
    PictureImportTask::Skipped skipped = {{fifo, PictureLoadFailure::NotRegularFile},
                                          {folder, PictureLoadFailure::NotRegularFile}};
    for (const QString &path : plain)
        skipped.append({path, PictureLoadFailure::NotAcousticPicture});
    EXPECT_EQ(tools.messageBar()->msgText(), "Pictures imported: 1. Files skipped: 7, listed below with the reasons.");
    // Every file, each with its reason.
    QStringList listed = {"pipe.jpeg (not a file)", "folder.jpeg (not a file)"};
    for (const char *name : {"a.jpeg", "b.jpeg", "c.jpeg", "d.jpeg", "e.jpeg"})
        listed << QString::fromLatin1(name) + " (not an acoustic picture)";
    // Compares the whole list, so the order counts too: it follows the order of the given paths.
    // The notice shows bare file names, while the log lines below carry full paths.
    EXPECT_EQ(tools.messageBar()->details(), listed);

    const QStringList lines = log.lines();
    for (const auto &entry : skipped) {
        const QString line = QStringLiteral("[FAIL] import skipped %1: %2")
                                 .arg(entry.first, QString::fromLatin1(pictureLoadFailureText(entry.second)));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << lines.join('\n').toStdString();
    }
}

// 46 refused files in a window narrower than their names in a row: one notice inside the window,
// its text wrapped, every file in its scrolling list, there until the person closes it.
TEST(ImportFailures, TheRefusalNoticeFitsTheWindowAndStaysUntilClosed)
{
    const keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    QStringList paths = {samples.picture("good.jpeg", "2024:05:17 09:30:00")};
    for (int k = 0; k < 46; ++k)
        paths << samples.plainFile(QStringLiteral("refused-file-with-a-rather-long-name-%1.jpeg").arg(k));
    QWidget window;
    window.resize(640, 480);
    // The window owns the tools as their parent and is declared after the samples, so both go
    // before the samples do.
    auto *tools = new TopToolWidget(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tools->importPaths(paths);

    Zorvik::CNomalMessage *notice = tools->messageBar();
    ASSERT_TRUE(notice->isVisible());
    // The notice's geometry is compared in screen coordinates, which fits a notice that is a
    // window of its own. For a child widget, geometry() would be relative to its parent.
    const QRect inWindow(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_TRUE(inWindow.contains(notice->geometry())) << "notice " << notice->geometry().width() << " wide";
    EXPECT_EQ(notice->details().size(), 46);
    for (int k = 0; k < 46; ++k)
        EXPECT_TRUE(notice->details().contains(
            QStringLiteral("refused-file-with-a-rather-long-name-%1.jpeg (not an acoustic picture)").arg(k)));
    // Found by its object name, so a renamed list would fail the check on the next line.
    auto *list = notice->findChild<QListWidget *>("CNomalMessageDetails");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "46 lines scroll";
    EXPECT_LE(notice->geometry().bottom(), inWindow.bottom());

    // Longer than a transient message shows.
    QTest::qWait(3500);
    EXPECT_TRUE(notice->isVisible());
    auto *close = notice->findChild<QToolButton *>();
    ASSERT_NE(close, nullptr);
    close->click();
    EXPECT_FALSE(notice->isVisible());
}

// The import's file dialog lists what Qt's dialog leaves out by default: a named pipe, a link to
// a device and a link that leads nowhere, so that the import can say why it refuses them.
TEST(ImportFailures, TheFileDialogListsSpecialFiles)
{
    WorkspaceSamples samples;
    const QDir folder(samples.folder());
    samples.picture("good.jpeg", "2024:05:17 09:30:00");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.filePath("pipe.jpeg")).constData(), 0600), 0);
    // The link looks like a picture by name, but it leads to a device whose data never ends.
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(folder.filePath("zero.jpeg")).constData()), 0);
    QFileDialog dialog(nullptr, QString(), folder.path(), QStringLiteral("*.jpeg"));
    ImportFileDialog::configure(dialog);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // "listView" is the object name of a widget inside Qt's own file dialog. A native dialog of
    // the platform has no such child, and the lookup would give null.
    auto *view = dialog.findChild<QListView *>("listView");
    ASSERT_NE(view, nullptr);
    // Reads the rows below the view's root index, which is the folder on display, and sorts them
    // so that the comparison does not depend on the dialog's order.
    const auto shown = [&] {
        QStringList names;
        QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            names << model->index(row, 0, view->rootIndex()).data().toString();
        names.sort();
        return names;
    };
    // Qt's file model gathers its entries in the background, so the rows appear some time after
    // the dialog. Waiting for the third one comes before the exact comparison.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown().size() == 3; }, 10000)) << shown().join(' ').toStdString();
    EXPECT_EQ(shown(), (QStringList{"good.jpeg", "pipe.jpeg", "zero.jpeg"}));
}

// A picture whose file name is no UTF-8 (a byte 0xff in it), beside one that is: Qt lists it
// nowhere and cannot open it by name, so the import names it among the files it could not take,
// with the reason and the invalid byte shown as a replacement character, in the notice and the log.
TEST(ImportFailures, AFileWhoseNameIsNoUtf8IsNamedAmongTheRefused)
{
    const keldratest::EnglishCatalogue english;
    WorkspaceSamples samples;
    const QString good = samples.picture("good.jpeg", "2024:05:17 09:30:00");
    const QString twin = samples.picture("twin.jpeg", "2024:05:17 09:31:00");
    // The path is put together from bytes, since 0xff never occurs in UTF-8. The hex escape ends
    // at the dot because a dot is no hex digit; a letter from a to f there would become part of
    // it.
    const QByteArray raw = QFile::encodeName(samples.folder()) + "/bad\xff.jpeg";
    ASSERT_EQ(::rename(QFile::encodeName(twin).constData(), raw.constData()), 0);
    // The second invalid name ends in .txt, so the pattern *.jpeg has to leave it out, and the
    // expected list has a single entry.
    ASSERT_EQ(::symlink("/nonexistent", (QFile::encodeName(samples.folder()) + "/other\xfe.txt").constData()), 0);

    const QString shown = QDir(samples.folder()).filePath(QStringLiteral("bad\uFFFD.jpeg"));
    const QStringList unnamable = ImportFileDialog::unnamableFiles(samples.folder(), QStringLiteral("*.jpeg"));
    EXPECT_EQ(unnamable, QStringList{shown});

    WarningLog warnings;
    TopToolWidget tools;
    // The names go in beside the paths to load, because they cannot be opened: the import just
    // reports them with its other refusals.
    tools.importPaths({good}, unnamable);
    EXPECT_EQ(samples.manager().pictures().size(), 1u);
    EXPECT_TRUE(tools.messageBar()->details().contains(
        QStringLiteral("bad\uFFFD.jpeg (its name is not valid UTF-8 text: rename it to import it)")))
        << tools.messageBar()->details().join('\n').toStdString();
    EXPECT_TRUE(warnings.lines().contains(QStringLiteral("[FAIL] import skipped %1: its name is not valid UTF-8, so it "
                                                         "cannot be opened by name").arg(shown)))
        << warnings.lines().join('\n').toStdString();
}

TEST(ImportFailures, APersonCancelsAnImportThatHangs)
{
    WorkspaceSamples samples;
    TopToolWidget tools;
    // Imported with the ordinary loader, before the hanging one is set, so that there is a picture
    // for the cancelled import to leave alone.
    tools.importPaths({samples.picture("kept.jpeg", "2024:05:17 09:30:00")});
    std::promise<void> release;
    tools.setPictureLoader(HangingLoader{release.get_future().share()});

    // importPaths returns only when the import has ended, so the click is scheduled beforehand and
    // is delivered by the event loop that runs during the import.
    QTimer::singleShot(100, [&] {
        ASSERT_TRUE(tools.progress()->cancelButton()->isVisible());
        tools.progress()->cancelButton()->click();
    });
    tools.importPaths({samples.plainFile("on-a-hung-mount.jpeg")});
    EXPECT_EQ(tools.messageBar()->msgText(), ImportReport::cancelledText());
    EXPECT_EQ(samples.manager().pictures().size(), 1u) << "the pictures shown before stay";
    EXPECT_FALSE(tools.progress()->isVisible());
    EXPECT_FALSE(tools.progress()->cancelButton()->isVisible());
    // Comes after the checks, so they ran while the loader was still blocked: the import did not
    // wait for it. The thread left behind can now finish.
    release.set_value();
}

// A picture whose annotation holds one field of 100,000 values. Cancelled while such pictures
// load (the loader reads each whole, as the program does, then holds it as a slow disk would),
// the import ends at once and the window shows the picture it had; the window then takes an
// import of that picture to its end and shows its annotation whole.
TEST(ImportFailures, ACancelWhilePicturesOfAHugeAnnotationLoadGivesTheWindowBack)
{
    WorkspaceSamples samples;
    AudioMainWindow window;
    window.resize(1139, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TopToolWidget &tools = *window.topToolWidget;
    tools.importPaths({samples.picture("kept.jpeg", "2024:05:17 09:30:00")});

    constexpr int kValues = 100000;
    std::string json = u8R"({"Version":0,"Fields":[{"Key":"Many","CheckType":"single","Values":[)";
    // The comma goes before every value but the first, giving "value 0","value 1" and so on up to
    // "value 99999".
    for (int k = 0; k < kValues; ++k)
        json += (k ? ",\"value " : "\"value ") + std::to_string(k) + "\"";
    json += "],\"IndexesOfChecked\":[" + std::to_string(kValues) + "]}]}";
    keldratest::AcousticPicture fixture = keldratest::samplePicture({});
    fixture.extend->annotation = keldratest::AcousticPicture::Annotation{2, keldratest::Bytes(json.begin(), json.end())};
    QStringList huge;
    for (int i = 0; i < 3; ++i)
        huge << samples.write(QStringLiteral("huge%1.jpeg").arg(i), fixture);

    // Shared with the loader's threads, which the cancelled import leaves to finish on their own.
    struct Held
    {
        // Atomic, because the loader threads count up while the timer on the test's thread reads
        // it.
        std::atomic<int> loaded{0};
        std::promise<void> release;
        // Initialised from release, so release has to stay declared above it: members are
        // initialised in the order of their declaration.
        std::shared_future<void> released = release.get_future().share();
    };
    const auto held = std::make_shared<Held>();
    // The lambda holds its own share of held, so the promise and the counter stay alive for a
    // loader thread that outlasts the import.
    tools.setPictureLoader([held](const QString &path, AudioPicture *picture, PictureLoadFailure *failure,
                                  PictureMemoryBudget *budget) {
        const bool loaded = AudioPubicFunc::loadPictureFile(path, picture, failure, budget);
        ++held->loaded;
        held->released.wait();
        return loaded;
    });
    // Polls every 10 milliseconds instead of firing once, because the time a huge picture takes to
    // load is not known. The cancel is clicked once at least one picture is loaded and held back.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (held->loaded.load() > 0 && tools.progress()->cancelButton()->isVisible()) {
            press.stop();
            tools.progress()->cancelButton()->click();
        }
    });
    press.start(10);
    tools.importPaths(huge);
    // Called after importPaths has returned, so the cancel did not depend on it. It lets the held
    // loaders return, and a promise may be set only once.
    held->release.set_value();
    EXPECT_EQ(tools.messageBar()->msgText(), ImportReport::cancelledText());
    ASSERT_EQ(samples.manager().pictures().size(), 1u);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "kept");
    EXPECT_FALSE(tools.progress()->isVisible());

    // An empty loader brings ordinary loading back, as the next import shows by reading the file
    // in full.
    tools.setPictureLoader(PictureImportTask::Loader());
    tools.importPaths({huge.first()});
    // The count stays at 1 because the finished import replaces "kept" instead of adding to it.
    // The cancelled one had left it in place.
    ASSERT_EQ(samples.manager().pictures().size(), 1u);
    EXPECT_EQ(samples.manager().picture(samples.manager().currentPictureId())->name(), "huge0");
    auto *tree = window.findChild<QTreeWidget *>("treeWidget");
    ASSERT_NE(tree, nullptr);
    // The single top-level item stands for the field "Many", and its 100,000 children for the
    // values.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), kValues);
}

TEST(ImportFailures, ALoadThatThrowsRefusesItsPictureAndTheImportGoesOn)
{
    WorkspaceSamples samples;
    const QString good = samples.picture("good.jpeg", "2024:05:17 09:30:00");
    const QString hostile = samples.plainFile("asks-for-2-to-the-61.jpeg");
    TopToolWidget tools;
    // The path is captured by value, so the loader depends on no local of this test, whichever
    // thread runs it.
    tools.setPictureLoader([hostile](const QString &path, AudioPicture *picture, PictureLoadFailure *failure,
                                     PictureMemoryBudget *budget) {
        if (path == hostile)
            throw std::bad_alloc();
        return AudioPubicFunc::loadPictureFile(path, picture, failure, budget);
    });
    WarningLog log;
    // The throwing file comes first, so the good one can arrive only if the exception was caught
    // and the import carried on.
    tools.importPaths({hostile, good});

    EXPECT_EQ(samples.manager().pictures().size(), 1u);
    // The bad_alloc has to show up in the log as CannotImage, with the same text as a loader
    // reporting that failure itself.
    const QString line = QStringLiteral("[FAIL] import skipped %1: %2")
                             .arg(hostile, QString::fromLatin1(pictureLoadFailureText(PictureLoadFailure::CannotImage)));
    EXPECT_TRUE(log.lines().contains(line)) << log.lines().join('\n').toStdString();
}

TEST(ImportFailuresDeathTest, TerminationEndsTheProgramDuringAnImportThatHangs)
{
    // This style starts the test program anew for the child instead of running the statement
    // straight after a fork, which matters once threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child process, so the signal does not reach the test run itself.
    // After 100 milliseconds SIGTERM has to make importPaths return as cancelled; only then is
    // std::exit reached with code 0. std::exit does not destroy the locals, so the promise stays
    // unset and the loader is still blocked when the process ends.
    EXPECT_EXIT(
        {
            platform::quitOnTerminationSignals();
            WorkspaceSamples samples;
            TopToolWidget tools;
            std::promise<void> never;
            tools.setPictureLoader(HangingLoader{never.get_future().share()});
            QTimer::singleShot(100, [] { std::raise(SIGTERM); });
            tools.importPaths({samples.plainFile("on-a-hung-mount.jpeg")});
            std::exit(tools.messageBar()->msgText() == ImportReport::cancelledText() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
