#include "ServiceTestSupport.h"

#include "dovran/app/EasyLog.h"
#include "dovran/app/IdleProcesser.h"
#include "dovran/app/TServer.h"
#include "platform/os/DebugOutput.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// "[date time][level][][thread][file:line][function]>>text": a message logged here names this file by
// its path within the project, a line and a function, in every build type; one without context has
// "[:0][]".
QRegularExpression linePattern(const QString &level, std::uint32_t thread, const QString &text, bool withContext)
{
    const QString context = withContext
        ? QStringLiteral("\\[tests/dovran/app/LogTest\\.cpp:[1-9]\\d*\\]\\[[^\\]]+\\]")
        : QStringLiteral("\\[:0\\]\\[\\]");
    return QRegularExpression(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3})\\]\\[")
                              + QRegularExpression::escape(level) + QStringLiteral("\\]\\[\\]\\[")
                              + QString::number(thread) + QStringLiteral("\\]") + context + QStringLiteral(">>")
                              + QRegularExpression::escape(text) + QLatin1Char('$'));
}

// A number of its own for each test run: the log file lives as long as the process, so a repeated
// run (--gtest_repeat) must find only its own lines in it.
int nextRun()
{
    static int runs = 0;
    return ++runs;
}

struct LevelCase
{
    const char *name;
    std::function<void(const QString &)> log;
    QString level;
    bool inFile;
};

TEST(Log, EachMessageTypeBecomesOneExactLineInTheFileAndTheDebuggerOutput)
{
    const std::vector<LevelCase> cases = {
        {"debug", [](const QString &t) { qDebug().noquote() << t; }, QStringLiteral("QtDebug"), true},
        {"info", [](const QString &t) { qInfo().noquote() << t; }, QStringLiteral("QtInfoMsg"), true},
        {"warning", [](const QString &t) { qWarning().noquote() << t; }, QStringLiteral("QtWarning"), true},
        {"critical", [](const QString &t) { qCritical().noquote() << t; }, QStringLiteral("QtCritical"), true},
        {"outside the five types",
         [](const QString &t) { Orlune::EasyLog::qtMessageHandler(QtMsgType(7), QMessageLogContext(), t); },
         QString(), false},
    };
    const QString textOfRun = QStringLiteral("level check %1 run ") + QString::number(nextRun())
                              + QStringLiteral(": Grüße, 日本, %2 %1");
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    apptest::StderrCapture capture;
    for (const LevelCase &c : cases)
        c.log(QString(textOfRun).arg(QString::fromUtf8(c.name)));
    ASSERT_TRUE(apptest::drainIdleThread());
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1000);

    const QStringList file = apptest::logLines();
    const QStringList debugger = capture.lines();
    for (const LevelCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString text = QString(textOfRun).arg(QString::fromUtf8(c.name));
        const QRegularExpression pattern = linePattern(c.level, platform::currentThreadId(), text, c.inFile);
        const QStringList inFile = apptest::linesContaining(file, text);
        ASSERT_EQ(inFile.size(), c.inFile ? 1 : 0) << inFile.join('\n').toStdString();
        const QStringList inDebugger = apptest::linesContaining(debugger, text);
        ASSERT_EQ(inDebugger.size(), 1);
        const QRegularExpressionMatch match = pattern.match(inDebugger.first());
        ASSERT_TRUE(match.hasMatch()) << inDebugger.first().toStdString();
        const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss,zzz"));
        EXPECT_TRUE(stamp >= before && stamp <= after) << match.captured(1).toStdString();
        if (c.inFile) {
            EXPECT_EQ(inFile.first(), inDebugger.first());
        }
    }
}

TEST(Log, LinesFromFourThreadsAllArriveInPerThreadOrder)
{
    constexpr int kThreads = 4;
    // Enough lines that the four bursts overlap (they start together at the gate below); 4000 lines
    // of about 170 bytes (with their file, line and function) stay far below the 10 MB at which the
    // log rolls over, and the idle-priority writer gets through them quickly on a loaded machine.
    constexpr int kLinesPerThread = 1000;
    // A file of its own, which the burst starts and fits in below the rollover.
    const apptest::OwnLogFile log;
    const int run = nextRun();
    apptest::StderrCapture capture;
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, run, &waiting] {
            --waiting;
            while (waiting.load() > 0)
                std::this_thread::yield();
            for (int i = 0; i < kLinesPerThread; ++i)
                qInfo("burst %d %d %d", run, t, i);
        });
    for (std::thread &thread : threads)
        thread.join();
    // The writer runs at idle priority and gets only the processor time that is left: on a loaded
    // machine (the sanitizer build beside other test runs) the burst took over a minute to write.
    ASSERT_TRUE(apptest::drainIdleThread(400000));

    const QRegularExpression burst(QStringLiteral(">>burst %1 (\\d) (\\d+)$").arg(run));
    const std::vector<std::pair<const char *, QStringList>> outputs = {{"file", log.lines()},
                                                                        {"debugger output", capture.lines()}};
    for (const auto &output : outputs) {
        SCOPED_TRACE(output.first);
        std::vector<int> next(kThreads, 0);
        for (const QString &line : output.second) {
            const QRegularExpressionMatch match = burst.match(line);
            if (!match.hasMatch())
                continue;
            const int t = match.captured(1).toInt();
            ASSERT_EQ(match.captured(2).toInt(), next[t]) << "thread " << t;
            ++next[t];
        }
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(next[t], kLinesPerThread) << "thread " << t;
    }
}

// A full log file is kept as "Keldra.log.1" (one previous file: a later roll-over replaces it) and
// the log starts anew, instead of the history before a fault being wiped: every line of a run that
// crosses the limit once is in one of the two files. Lines of 100000 bytes fill the 10240000
// quickly; each roll writes five of them more than the file has room for.
TEST(Log, FullFileRollsOverToOneKeptPreviousFile)
{
    const apptest::OwnLogFile log;
    const QString previous = log.path() + QStringLiteral(".1");
    const int run = nextRun();
    const QByteArray padding(100000, 'p');
    for (const int roll : {1, 2}) {
        SCOPED_TRACE(roll);
        ASSERT_TRUE(apptest::drainIdleThread());
        const int kLines = int((10240000 - QFileInfo(log.path()).size()) / padding.size()) + 5;
        const QString mark = QStringLiteral(">>roll %1 of run %2 line ").arg(roll).arg(run);
        {
            apptest::StderrCapture quiet;
            for (int i = 0; i < kLines; ++i)
                qInfo("roll %d of run %d line %d %s", roll, run, i, padding.constData());
            ASSERT_TRUE(apptest::drainIdleThread(400000));
        }
        const QStringList kept = apptest::fileLines(previous);
        const QStringList current = log.lines();
        EXPECT_GE(kept.join('\n').toUtf8().size(), 10240000);
        EXPECT_LT(current.join('\n').toUtf8().size(), 10240000);
        const QStringList keptOfRoll = apptest::linesContaining(kept, mark);
        const QStringList currentOfRoll = apptest::linesContaining(current, mark);
        EXPECT_EQ(keptOfRoll.size() + currentOfRoll.size(), kLines) << "no line lost";
        EXPECT_GT(keptOfRoll.size(), 0);
        EXPECT_GT(currentOfRoll.size(), 0);
        ASSERT_FALSE(currentOfRoll.isEmpty());
        EXPECT_TRUE(currentOfRoll.last().contains(mark + QString::number(kLines - 1) + ' '));
        if (roll == 2) {
            EXPECT_TRUE(apptest::linesContaining(kept, QStringLiteral(">>roll 1 of run %1 line 0 ").arg(run)).isEmpty())
                << "the file the first roll kept was replaced";
        }
    }
    EXPECT_FALSE(QFile::exists(log.path() + QStringLiteral(".2")));
}

TEST(Log, LoggingThreadsDoNotWaitForTheWriter)
{
    apptest::IdleThreadBlock writer;
    ASSERT_TRUE(writer.waitUntilHeld());

    // The writer is held up: the calls must return all the same, with nothing written yet.
    const int run = nextRun();
    const QString text = QStringLiteral("run %1 while the writer waits ").arg(run);
    apptest::StderrCapture capture;
    for (int i = 0; i < 1000; ++i)
        qInfo("run %d while the writer waits %d", run, i);
    EXPECT_TRUE(apptest::linesContaining(apptest::logLines(), text).isEmpty());

    writer.release();
    ASSERT_TRUE(apptest::drainIdleThread());
    EXPECT_EQ(apptest::linesContaining(apptest::logLines(), text).size(), 1000);
}

// Shutdown while the idle thread is busy: lines queued behind the busy task, the release line
// among them, are past the point where its event loop looks before it ends. They must still reach
// the file. Runs in a child process, since it stops the threads of the application object.
TEST(Log, DISABLED_ShutdownChild)
{
    apptest::IdleThreadBlock busy;
    ASSERT_TRUE(busy.waitUntilHeld());
    qInfo("queued behind a busy idle thread");
    std::thread opener([&busy] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        busy.release();
    });
    Orlune::TServer::instance->release();
    opener.join();
    const QStringList lines = apptest::logLines();
    EXPECT_EQ(apptest::linesContaining(lines, QStringLiteral(">>queued behind a busy idle thread")).size(), 1);
    EXPECT_EQ(apptest::linesContaining(lines, QStringLiteral(">>[SUCC] log release.")).size(), 1);
}

TEST(Log, LinesQueuedWhenTheIdleThreadStopsAreStillWritten)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=Log.DISABLED_ShutdownChild")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
