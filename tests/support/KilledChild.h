#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <csignal>
#include <sys/types.h>

namespace keldratest {

// The environment variable through which a parent test hands its folder to its child.
inline const char *killedChildVariable() { return "KELDRA_KILLED_CHILD_FOLDER"; }

// The folder a child test works in; empty when the test runs on its own (it then skips).
inline QString killedChildFolder() { return QString::fromLocal8Bit(qgetenv(killedChildVariable())); }

// A child test tells its parent how far it got: one line on standard output, at once.
inline void tellParent(const QByteArray &marker)
{
    fprintf(stdout, "%s\n", marker.constData());
    fflush(stdout);
}

// Runs this test program again with only the named test, in folder, and kills it (SIGKILL, as a
// power cut or the task manager would) the moment its output holds the marker line. Answers
// whether the child was killed there; false when it ended or failed before it got that far.
inline bool killChildAt(const QString &test, const QString &folder, const QByteArray &marker, int timeoutMs = 300000)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(killedChildVariable()), folder);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Child tests are disabled (a DISABLED_ name), so that a plain run lists them as not run
    // instead of running them on their own; the parent runs its one child on purpose.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    if (!child.waitForStarted())
        return false;
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const bool more = child.waitForReadyRead(100);
        seen += child.readAllStandardOutput();
        if (seen.contains("\n" + marker + "\n") || seen.startsWith(marker + "\n")) {
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished();
            return true;
        }
        if (!more && child.state() == QProcess::NotRunning)
            return false;
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    return false;
}

} // namespace keldratest
