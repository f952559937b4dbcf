#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

namespace apptest {

// A private world for running the built Keldra program: its own home, settings, runtime folder
// (where the single-instance lock lives), users root and crash-reporter record, offscreen.
class KeldraWorld
{
public:
    KeldraWorld();

    QString keldraFolder() const; // <users root>/Public/Keldra/
    QString logFile() const;
    QStringList logLines() const;
    QStringList vantraceCalls() const;
    // The program's settings store, and a key ("group/key") written there before a start.
    QString settingsFile() const;
    void storeSetting(const QString &key, const QVariant &value) const;

    // From now on starts a copy of the program inside the world, beside which lie copies of only
    // the named folders of the build's program folder (such as "translations").
    void copyProgram(const QStringList &folders);
    // The folder of the copy (empty before copyProgram), where a test may lay further files.
    QString programFolder() const;

    // Starts Keldra; extra environment entries are "NAME=value".
    std::unique_ptr<QProcess> start(const QStringList &extraEnvironment = {}) const;
    // Waits until the log file holds the text in at least the given number of lines. The log is
    // written on Keldra's idle-priority thread, which a loaded machine holds up for long.
    bool waitForLog(const QString &text, int lines = 1, int timeoutMs = 300000) const;
    // Asks a running Keldra to quit (SIGTERM) and answers its exit code; -1000 when it crashed or
    // did not end in time (its shutdown waits for the idle-priority thread to write the log out).
    static int stop(QProcess &process);
    static int waitForExit(QProcess &process);

private:
    QTemporaryDir m_root;
    QString m_program;
};

void makeFile(const QString &path, const QByteArray &content = "x");

} // namespace apptest
