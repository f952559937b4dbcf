#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace apptest {

// Waits, spinning the GUI event loop, until everything queued to the idle thread before the
// call (log lines included) has been handled. False on timeout.
bool drainIdleThread(int timeoutMs = 60000);

// The lines of a text file (UTF-8); none when it cannot be read.
QStringList fileLines(const QString &path);
// The log file of the running application object, and its lines.
QString logFilePath();
QStringList logLines();
QStringList linesContaining(const QStringList &lines, const QString &text);

// Points the log at a fresh file of the object's own for its life, then back at the application's
// file. A test that empties, fills or rolls over the log works on a file of its own: the library
// keeps its own offset in a rolled-over file (not opened for appending), so a file emptied behind
// its back goes on at the old offset after a hole of zero bytes, and a later test in the same
// process (--gtest_repeat, --gtest_shuffle) would read that. The switches happen on the idle
// thread, in turn with the lines queued before them.
class OwnLogFile
{
public:
    OwnLogFile();
    ~OwnLogFile();
    OwnLogFile(const OwnLogFile &) = delete;
    OwnLogFile &operator=(const OwnLogFile &) = delete;

    const QString &path() const { return m_path; }
    QStringList lines() const { return fileLines(m_path); }

private:
    QString m_path;
};

// Holds the idle thread in a task from construction until release() (any thread) or destruction,
// so that whatever is queued to it meanwhile waits.
class IdleThreadBlock
{
public:
    IdleThreadBlock();
    ~IdleThreadBlock();
    IdleThreadBlock(const IdleThreadBlock &) = delete;
    IdleThreadBlock &operator=(const IdleThreadBlock &) = delete;

    // Spins the GUI event loop until the idle thread has entered the task; false on timeout.
    bool waitUntilHeld();
    void release() { m_open->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> m_held;
    std::shared_ptr<std::atomic<bool>> m_open;
};

// Sends standard error to a file for the object's life, so a test can read what the debugger
// output received.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    QStringList lines() const;

private:
    QString m_path;
    int m_savedFd = -1;
};

} // namespace apptest
