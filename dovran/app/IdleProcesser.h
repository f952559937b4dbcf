#pragma once

#include "dovran/app/TaskFunction.h"

#include <QObject>
#include <atomic>
#include <deque>

namespace Orlune {

// Runs tasks on the idle-priority thread (signalTaskComing, like DelayedProcesser) and paces the
// free-time tasks: functions that run on the GUI thread one at a time, in arrival order, each at
// least 5 ms after the previous one returned, so the GUI thread handles input and painting
// between them. Created by start-up, moved to its thread, deleted there when the thread ends;
// free-time tasks still queued then are destroyed unrun.
class IdleProcesser : public QObject
{
    Q_OBJECT
public:
    IdleProcesser();
    ~IdleProcesser() override;

    // Set by the constructor; not cleared, and not to be used after TServer::release.
    static IdleProcesser *instance;

    // Queues a free-time task on the given processor (callers pass instance). Any thread.
    static void postFreeTimeTask(IdleProcesser *processor, const TaskFunction &task);

signals:
    void signalTaskComing(std::function<void()> delayedtask);
    void signalFreeTimeTaskComing(std::function<void()> freeTimeTask);
    void signalFreeTimeTaskConsume();

public slots:
    void onNewTaskComing(const std::function<void()> &delayedtask);
    void onFreeTimeNewTaskComing(const std::function<void()> &freeTimeTask);
    void onFreeTimeNewTaskConsume();

private:
    void endTurn();

    // Free-time tasks that arrived and have not finished running on the GUI thread.
    std::atomic<int> m_pending{0};
    // A task has been handed to the GUI thread and has not returned yet. A consume request that
    // was queued before a new chain started must not hand over a second task alongside it.
    std::atomic<bool> m_turnInFlight{false};
    // Touched only on the idle thread.
    std::deque<TaskFunction> m_freeTimeQueue;
};

} // namespace Orlune
