#pragma once

#include "cplusplusx/BackgroundWorkGroup.h"
#include "dovran/app/StartupOptions.h"
#include "dovran/app/TaskFunction.h"
#include "dovran/app/cache/CommonFreeCache.h"
#include "dovran/app/language/LanguageTables.h"
#include "dovran/app/record/BaseRecord.h"
#include "platform/os/SingleInstanceLock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Orlune {

class InstanceChannel;

// The application object's private data. Members are destroyed in reverse order: the
// single-instance lock goes first, the threads after the worker pool.
struct TServerPrivate
{
    // The application object parents the language action group.
    TServerPrivate(const QString &organizationName, const QString &applicationName, QObject *application);
    ~TServerPrivate();
    TServerPrivate(const TServerPrivate &) = delete;
    TServerPrivate &operator=(const TServerPrivate &) = delete;

    // Quits both worker threads' event loops and waits for the processor thread, then for the
    // idle thread. Objects living on them delete themselves as each ends.
    void stopThreads();

    // Parent of the user's home folder, with a trailing "/".
    QString usersRoot;
    std::int32_t skipSingleInstance = 0;
    std::int32_t mode = 2;
    StartupOptions startupOptions;
    QString applicationName;
    QString organizationName;

    // Both share the cache folder; each empties it when it goes, once start-up has given it the
    // folder (a second instance never does).
    CommonFreeCache diskBackedCache;
    CommonFreeCache pixmapCache;
    // Made once the single-instance test has passed: making it stamps the user record's header,
    // which a second instance must leave alone.
    std::unique_ptr<BaseRecord> userRecord;

    // Event type -> subscribers in subscription order; a destroyed subscriber reads as null.
    std::map<int, std::list<QPointer<QObject>>> eventBus;

    // Offered languages and the language menu's actions.
    LanguageTables languages;

    QThread processorThread;
    QThread idleThread;
    cplusplusx::BackgroundWorkGroup workGroup;

    std::mutex keyedTaskLock;
    std::map<std::string, std::deque<TaskFunction>> keyedTasks; // guarded by keyedTaskLock

    platform::SingleInstanceLock singleInstance;
    // A child of the application object while this instance holds the lock; null otherwise.
    InstanceChannel *instanceChannel = nullptr;
};

} // namespace Orlune
