#include "dovran/app/EasyLog.h"

#include "dovran/app/LogObject.h"
#include "dovran/app/WorkerThreadObjects.h"
#include "platform/os/DebugOutput.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>
#include <easylogging++.h>
#include <ios>
#include <string>
#include <unistd.h>

// The library's storage: exactly one per program, and every program that logs links this file.
INITIALIZE_EASYLOGGINGPP

namespace Orlune {

namespace {

const char *const kNoLogObject = "log thread already exist!";

QString levelName(int type)
{
    switch (type) {
    case QtDebugMsg: return QStringLiteral("QtDebug");
    case QtWarningMsg: return QStringLiteral("QtWarning");
    case QtCriticalMsg: return QStringLiteral("QtCritical");
    case QtFatalMsg: return QStringLiteral("QtFatal");
    case QtInfoMsg: return QStringLiteral("QtInfoMsg");
    default: return QString();
    }
}

// "yyyy-MM-dd hh:mm:ss,zzz" in local time. Converting to local time costs microseconds (the time
// zone is looked up every time), so each thread converts once per second and adds the
// milliseconds itself.
QString localTimeStamp()
{
    thread_local qint64 cachedSecond = -1;
    thread_local QString cachedPrefix;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    if (second != cachedSecond) {
        cachedPrefix = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss,"));
        cachedSecond = second;
    }
    return cachedPrefix + QString::number(now % 1000).rightJustified(3, QLatin1Char('0'));
}

// A source file's name as the compiler saw it starts with the way from the build folder to the
// sources ("../../" through the compiler cache, else the absolute source folder), the same for
// every file of one build. This file's own name shows that way; a line names its file without it.
const char *pathWithinProject(const char *file)
{
    static const std::size_t wayToSources = std::strlen(__FILE__) - std::strlen("dovran/app/EasyLog.cpp");
    if (file && std::strncmp(file, __FILE__, wayToSources) == 0)
        return file + wayToSources;
    return file;
}

// The full file goes to "<file>.1", replacing the one before, and the library starts the file anew:
// support keeps the history that led to a fault.
void keepPreviousFile(const char *fileName, std::size_t)
{
    std::rename(fileName, (std::string(fileName) + ".1").c_str());
}

void toDebugger(const QByteArray &utf8)
{
    platform::outputDebugString(utf8 + '\n');
}

} // namespace

QString EasyLog::formatLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    return QLatin1Char('[') + localTimeStamp() + QLatin1String("][") + levelName(type) + QLatin1String("][][")
        + QString::number(platform::currentThreadId()) + QLatin1String("][")
        + QString::fromUtf8(pathWithinProject(context.file)) + QLatin1Char(':') + QString::number(context.line)
        + QLatin1String("][") + QString::fromUtf8(context.function) + QLatin1String("]>>") + message;
}

void EasyLog::qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString line = formatLine(type, context, message);
    // Qt aborts once the handler returns: a fatal line is written before that, not queued.
    if (type != QtFatalMsg && LogObject::postLine(type, line))
        return;
    if (type != QtFatalMsg) {
        LOG(ERROR) << kNoLogObject;
        toDebugger(kNoLogObject);
    }
    logOnLogThreadExit(type, line);
}

void EasyLog::logOnLogThreadExit(int type, const QString &line)
{
    const QByteArray utf8 = line.toUtf8();
    const std::string record(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    switch (type) {
    case QtDebugMsg: LOG(DEBUG) << record; break;
    case QtInfoMsg: LOG(INFO) << record; break;
    case QtWarningMsg: LOG(WARNING) << record; break;
    case QtCriticalMsg:
    case QtFatalMsg: LOG(ERROR) << record; break;
    default: break;
    }
    toDebugger(utf8);
}

void EasyLog::configure(const std::string &logFilePath)
{
    try {
        el::Helpers::installCustomFormatSpecifier(el::CustomFormatSpecifier(
            "%process", [](const el::LogMessage *) { return std::to_string(::getpid()); }));
        el::Helpers::installCustomFormatSpecifier(el::CustomFormatSpecifier(
            "%mythread", [](const el::LogMessage *) { return std::to_string(platform::currentThreadId()); }));
        el::Configurations conf;
        conf.setToDefault();
        conf.setGlobally(el::ConfigurationType::Format, "%msg");
        conf.setGlobally(el::ConfigurationType::Filename, logFilePath);
        conf.setGlobally(el::ConfigurationType::ToFile, "true");
        conf.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
        conf.setGlobally(el::ConfigurationType::MaxLogFileSize, "10240000");
        el::Loggers::addFlag(el::LoggingFlag::StrictLogFileSizeCheck);
        el::Helpers::installPreRollOutCallback(keepPreviousFile);
        el::Loggers::reconfigureAllLoggers(conf);
    } catch (const std::ios_base::failure &) {
        // The library reports an unwritable file itself; the process logs on regardless.
    }
}

void EasyLog::createLogObject(QThread *thread)
{
    moveToWorkerThread(new LogObject, thread);
}

} // namespace Orlune
