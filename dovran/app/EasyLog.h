#pragma once

#include <QString>
#include <QtGlobal>
#include <string>

class QThread;

namespace Orlune {

// The process's log: every Qt message becomes one line
//   "[yyyy-MM-dd hh:mm:ss,zzz][level][][thread id][file:line][function]>>message"
// (file: the source file's path within the project, as "dovran/app/TServer.cpp")
// which the log object writes through Easylogging++ on the idle thread, so no thread that logs
// waits for the disk. Without a log object (before start-up made it, in a second instance, after
// the idle thread ended) lines are written on the calling thread.
class EasyLog
{
public:
    // The handler main installs with qInstallMessageHandler. Any thread.
    static void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // The line for one message, stamped with the current local time and the calling thread.
    static QString formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message);

    // Points every logger at the file (narrow path), one "%msg" record per line, nothing on the
    // console, at most 10240000 bytes checked on every write; a full file becomes "<file>.1"
    // (the one previous file kept) and the file starts anew. Once, on the GUI thread.
    static void configure(const std::string &logFilePath);

    // Creates the log object on the given (idle) thread; it deletes itself when the thread ends.
    static void createLogObject(QThread *thread);

    // Writes one line on the calling thread: a record of the matching level (none for an unknown
    // type), and the line to the debugger output in every case. The log object writes with it too.
    static void logOnLogThreadExit(int type, const QString &line);
};

} // namespace Orlune
