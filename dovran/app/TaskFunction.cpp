#include "dovran/app/TaskFunction.h"

#include "dovran/base/thread/ThreadHandOver.h"

#include <QDebug>
#include <QMetaType>
#include <exception>

namespace Orlune {

namespace {

// A queued signal or call copies its task on the sending thread, after the sender's last line of
// its own, and the receiving slot reads that copy: the copy itself marks the hand-over once made.
void *constructTask(void *where, const void *copy)
{
    auto *task = copy ? new (where) TaskFunction(*static_cast<const TaskFunction *>(copy)) : new (where) TaskFunction;
    markHandedOver(task);
    return task;
}

// A queued task that is never delivered goes with its event, on whichever thread ends that.
void destructTask(void *task)
{
    markTakenOver(task);
    static_cast<TaskFunction *>(task)->~TaskFunction();
}

} // namespace

void registerTaskFunctionType()
{
    QMetaType::registerNormalizedType(QMetaObject::normalizedType("std::function<void()>"), destructTask, constructTask,
                                      int(sizeof(TaskFunction)),
                                      QMetaType::NeedsConstruction | QMetaType::NeedsDestruction, nullptr);
}

void runTask(const TaskFunction &task, const char *route)
{
    markTakenOver(&task);
    try {
        task();
    } catch (const std::exception &e) {
        qWarning("[FAIL] %s task threw: %s", route, e.what());
    } catch (...) {
        qWarning("[FAIL] %s task threw a non-standard exception", route);
    }
}

} // namespace Orlune
