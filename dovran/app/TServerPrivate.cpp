/*
 * Builds the application's private state and takes its threads down in order: the worker pool
 * first, then the processor and idle threads.
 */
#include "dovran/app/TServerPrivate.h"

#include "dovran/app/WorkerThreadObjects.h"

#include <thread>

namespace Orlune {

TServerPrivate::TServerPrivate(const QString &organizationName, const QString &applicationName,
                               QObject *application)
    : applicationName(applicationName)
    , organizationName(organizationName)
    , diskBackedCache(CommonFreeCache::kDiskBackedMemoryLimit, CommonFreeCache::kDiskBackedDiskLimit)
    , pixmapCache(CommonFreeCache::kPixmapMemoryLimit, 0)
    , languages(application)
    , workGroup(std::thread::hardware_concurrency() - 1u)
    , singleInstance(applicationName + QLatin1Char(':') + organizationName)
{
}

// A running QThread must not be destroyed; release normally stopped them already.
TServerPrivate::~TServerPrivate()
{
    workGroup.stop();
    stopThreads();
}

void TServerPrivate::stopThreads()
{
    // Both loops are told to quit before either wait, so the threads wind down side by side; for a
    // thread already finished both calls return at once.
    processorThread.quit();
    idleThread.quit();
    waitForWorkerThread(processorThread);
    waitForWorkerThread(idleThread);
}

} // namespace Orlune
