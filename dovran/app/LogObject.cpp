#include "dovran/app/LogObject.h"

#include "dovran/app/EasyLog.h"
#include "dovran/base/thread/ThreadHandOver.h"

#include <QCoreApplication>
#include <mutex>
#include <shared_mutex>

namespace Orlune {

namespace {

// The live log object. Loggers hold the lock shared while they emit, so the object cannot be
// destroyed under an emission.
std::shared_mutex g_logObjectLock;
LogObject *g_logObject = nullptr;

} // namespace

LogObject::LogObject()
{
    connect(this, &LogObject::signalLoginfo, this, &LogObject::onLoginfo);
    std::unique_lock<std::shared_mutex> lock(g_logObjectLock);
    g_logObject = this;
}

LogObject::~LogObject()
{
    {
        std::unique_lock<std::shared_mutex> lock(g_logObjectLock);
        if (g_logObject == this)
            g_logObject = nullptr;
    }
    // Nothing can be queued to this object any more: write what is, so that lines logged just
    // before the idle thread was told to quit (such as the shutdown line) are not lost.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

bool LogObject::postLine(int type, const QString &line)
{
    std::shared_lock<std::shared_mutex> lock(g_logObjectLock);
    if (!g_logObject)
        return false;
    // The line itself is copied inside Qt; what the logging thread did before it, such as
    // configuring the library, is handed over with it.
    markHandedOver(g_logObject);
    emit g_logObject->signalLoginfo(type, line);
    return true;
}

void LogObject::onLoginfo(const int type, const QString &qstrLogInfo)
{
    markTakenOver(this);
    EasyLog::logOnLogThreadExit(type, qstrLogInfo);
}

} // namespace Orlune
