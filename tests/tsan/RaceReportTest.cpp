#include "dovran/base/thread/ThreadHandOver.h"
#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

// The ThreadSanitizer phase runs with suppressions for races that lie wholly inside Qt, which is
// not instrumented. A race of ours between two Qt threads (whose stacks end in Qt's thread start)
// must still be reported with them: an entry that named Qt's library or its thread start instead of
// one of its functions would hide every race on our worker threads.
//
// Our hand-overs through Qt are marked (ThreadHandOver.h): what a thread wrote before it handed a
// call over is the receiver's to read, and nothing it writes afterwards. Marks that did nothing
// under ThreadSanitizer would make every queued call a race; marks that ordered too much would hide
// the races after them.

namespace {

// Deliberately unguarded: each thread adds to it without a lock.
int g_unguarded = 0;

void addMany()
{
    for (int i = 0; i < 1000; ++i)
        g_unguarded = g_unguarded + 1;
}

// A worker hands a call that reads a value of its own over to this thread through Qt's queue; it
// writes the value before the hand-over, or once more after it. This thread serves the call.
void handACallOver(bool writeAfterwards)
{
    QObject receiver;
    int value = 0;
    bool served = false;
    int seen = -1;
    std::thread worker([&] {
        value = 1;
        QMetaObject::invokeMethod(&receiver, Orlune::handedOverCall([&] {
            seen = value;
            served = true;
        }),
                                  Qt::QueuedConnection);
        if (writeAfterwards)
            value = 2;
    });
    while (!served)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_GE(seen, 1);
}

struct ChildCase
{
    const char *test;
    bool raceExpected;
};

const ChildCase kChildCases[] = {
    {"RaceReport.DISABLED_TwoQtThreadsRace", true},
    {"RaceReport.DISABLED_AWriteAfterTheHandOverRaces", true},
    {"RaceReport.DISABLED_AWriteBeforeTheHandOverIsTheReceiversToRead", false},
};

} // namespace

TEST(RaceReport, DISABLED_TwoQtThreadsRace)
{
    std::unique_ptr<QThread> first(QThread::create(addMany));
    std::unique_ptr<QThread> second(QThread::create(addMany));
    first->start();
    second->start();
    first->wait();
    second->wait();
}

TEST(RaceReport, DISABLED_AWriteAfterTheHandOverRaces) { handACallOver(true); }

TEST(RaceReport, DISABLED_AWriteBeforeTheHandOverIsTheReceiversToRead) { handACallOver(false); }

TEST(RaceReport, OursIsReportedUnderTheSuppressionsAndItsHandOversOrderOnlyWhatCameBefore)
{
    for (const ChildCase &childCase : kChildCases) {
        SCOPED_TRACE(childCase.test);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TSAN_OPTIONS"),
                           QStringLiteral("halt_on_error=1:suppressions=%1/scripts/tsan_suppressions.txt")
                               .arg(QString::fromStdString(keldratest::sourceDir())));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=%1").arg(QLatin1String(childCase.test))});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromUtf8(child.readAll());
        const bool reported = output.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"));
        EXPECT_EQ(reported, childCase.raceExpected) << output.toStdString();
        EXPECT_EQ(child.exitCode() != 0, childCase.raceExpected) << output.toStdString();
        if (childCase.raceExpected)
            EXPECT_TRUE(output.contains(QStringLiteral("RaceReportTest.cpp"))) << output.toStdString();
    }
}
