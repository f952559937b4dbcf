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
