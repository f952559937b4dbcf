#include "dovran/app/WorkerThreadObjects.h"

#include "dovran/base/thread/ThreadHandOver.h"

#include <QObject>
#include <QThread>

namespace Orlune {

void moveToWorkerThread(QObject *object, QThread *thread)
{
    object->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, object, &QObject::deleteLater);
    // The object's deletion is the last its thread does for it; its subclass has ended by then.
    QObject::connect(
        object, &QObject::destroyed, thread, [thread] { markHandedOver(thread); }, Qt::DirectConnection);
    // The first call the thread serves for the object, queued before anyone else learns of the move:
    // it takes over what the object's making wrote and does nothing else.
    QMetaObject::invokeMethod(object, handedOverCall([] {}), Qt::QueuedConnection);
}

void waitForWorkerThread(QThread &thread)
{
    thread.wait();
    markTakenOver(&thread);
}

} // namespace Orlune
