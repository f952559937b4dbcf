#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace apptest {

// Waits, spinning the GUI event loop, until everything queued to the idle thread before the
// call (log lines included) has been handled. False on timeout.
bool drainIdleThread(int timeoutMs = 60000);

// The log file of the running application object, and its lines (UTF-8).
QString logFilePath();
QStringList logLines();
QStringList linesContaining(const QStringList &lines, const QString &text);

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
