#include "support/TestWorld.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

// The ThreadSanitizer phase runs with suppressions for races that lie wholly inside Qt, which is
// not instrumented. A race of ours between two Qt threads (whose stacks end in Qt's thread start)
// must still be reported with them: an entry that named Qt's library or its thread start instead of
// one of its functions would hide every race on our worker threads, and this test would fail.

namespace {

// Deliberately unguarded: each thread adds to it without a lock.
int g_unguarded = 0;

void addMany()
{
    for (int i = 0; i < 1000; ++i)
        g_unguarded = g_unguarded + 1;
}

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

TEST(RaceReport, OursIsReportedUnderTheSuppressions)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TSAN_OPTIONS"),
                       QStringLiteral("halt_on_error=1:suppressions=%1/scripts/tsan_suppressions.txt")
                           .arg(QString::fromStdString(keldratest::sourceDir())));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=RaceReport.DISABLED_TwoQtThreadsRace")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_NE(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("RaceReportTest.cpp"))) << output.toStdString();
}
