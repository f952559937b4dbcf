// Imports that meet hostile files, a person who cancels and a program that is told to end.
#include "WorkspaceSamples.h"

#include "dovran/picture/AudioPicture.h"
#include "dovran/picture/AudioPubicFunc.h"
#include "dovran/workspace/ImportReport.h"
#include "dovran/shell/dialogs/ProgressWidget.h"
#include "dovran/workspace/TopToolWidget.h"
#include "platform/os/TerminationSignals.h"
#include "platform/zorvik/CNomalMessage.h"
#include "support/EnglishCatalogue.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <mutex>

#include <sys/stat.h>

using namespace Orlune;

namespace {

// Collects the warning lines while it lives.
class WarningLog
{
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::handle)) { s_lines.clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList lines()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }

private:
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
    std::shared_future<void> released;
    bool operator()(const QString &, AudioPicture *, PictureLoadFailure *failure, PictureMemoryBudget *) const
    {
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
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = QDir(samples.folder()).filePath("folder.jpeg");
    QDir().mkpath(folder);
    const QStringList plain = {samples.plainFile("a.jpeg"), samples.plainFile("b.jpeg"), samples.plainFile("c.jpeg"),
                               samples.plainFile("d.jpeg"), samples.plainFile("e.jpeg")};
    const QString good = samples.picture("good.jpeg", "2024:05:17 09:30:00");
    TopToolWidget tools;
    WarningLog log;
    tools.importPaths(QStringList{fifo, folder, good} + plain);

    ASSERT_EQ(samples.manager().pictures().size(), 1u);
    const QString shown = tools.messageBar()->msgText();
    PictureImportTask::Skipped skipped = {{fifo, PictureLoadFailure::NotRegularFile},
                                          {folder, PictureLoadFailure::NotRegularFile}};
    for (const QString &path : plain)
        skipped.append({path, PictureLoadFailure::NotAcousticPicture});
    EXPECT_EQ(shown, "Pictures imported: 1. " + ImportReport::skippedText(skipped));
    // Briefly: three names of a reason, the rest counted.
    const QString text = ImportReport::skippedText(skipped);
    for (const char *name : {"pipe.jpeg", "folder.jpeg", "a.jpeg", "b.jpeg", "c.jpeg"})
        EXPECT_TRUE(text.contains(name)) << text.toStdString();
    EXPECT_FALSE(text.contains("d.jpeg")) << text.toStdString();
    EXPECT_TRUE(text.contains(ImportReport::tr("ImportSkippedAndMore").arg(2))) << text.toStdString();

    const QStringList lines = log.lines();
    for (const auto &entry : skipped) {
        const QString line = QStringLiteral("[FAIL] import skipped %1: %2")
                                 .arg(entry.first, QString::fromLatin1(pictureLoadFailureText(entry.second)));
        EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " in " << lines.join('\n').toStdString();
    }
}

TEST(ImportFailures, APersonCancelsAnImportThatHangs)
{
    WorkspaceSamples samples;
    TopToolWidget tools;
    tools.importPaths({samples.picture("kept.jpeg", "2024:05:17 09:30:00")});
    std::promise<void> release;
    tools.setPictureLoader(HangingLoader{release.get_future().share()});

    QTimer::singleShot(100, [&] {
        ASSERT_TRUE(tools.progress()->cancelButton()->isVisible());
        tools.progress()->cancelButton()->click();
    });
    tools.importPaths({samples.plainFile("on-a-hung-mount.jpeg")});
    EXPECT_EQ(tools.messageBar()->msgText(), ImportReport::cancelledText());
    EXPECT_EQ(samples.manager().pictures().size(), 1u) << "the pictures shown before stay";
    EXPECT_FALSE(tools.progress()->isVisible());
    EXPECT_FALSE(tools.progress()->cancelButton()->isVisible());
    release.set_value();
}

TEST(ImportFailuresDeathTest, TerminationEndsTheProgramDuringAnImportThatHangs)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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
