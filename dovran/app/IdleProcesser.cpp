#include "dovran/app/IdleProcesser.h"

#include "dovran/app/TServer.h"
#include "dovran/base/thread/ThreadHandOver.h"

#include <QThread>

namespace Orlune {

IdleProcesser *IdleProcesser::instance = nullptr;

namespace {

constexpr unsigned long kFreeTimePauseMs = 5;

} // namespace

IdleProcesser::IdleProcesser()
{
    connect(this, &IdleProcesser::signalTaskComing, this, &IdleProcesser::onNewTaskComing);
    connect(this, &IdleProcesser::signalFreeTimeTaskComing, this, &IdleProcesser::onFreeTimeNewTaskComing);
    connect(this, &IdleProcesser::signalFreeTimeTaskConsume, this, &IdleProcesser::onFreeTimeNewTaskConsume);
    instance = this;
}

IdleProcesser::~IdleProcesser() = default;

void IdleProcesser::postFreeTimeTask(IdleProcesser *processor, const TaskFunction &task)
{
    emit processor->signalFreeTimeTaskComing(task);
}

void IdleProcesser::onNewTaskComing(const std::function<void()> &delayedtask)
{
    runTask(delayedtask, "idle thread");
}

void IdleProcesser::onFreeTimeNewTaskComing(const std::function<void()> &freeTimeTask)
{
    markTakenOver(&freeTimeTask);
    m_freeTimeQueue.push_back(freeTimeTask);
    if (m_pending.fetch_add(1) == 0)
        emit signalFreeTimeTaskConsume();
}

void IdleProcesser::onFreeTimeNewTaskConsume()
{
    if (m_freeTimeQueue.empty() || m_turnInFlight.load())
        return;
    QThread::msleep(kFreeTimePauseMs);
    TaskFunction task = std::move(m_freeTimeQueue.front());
    m_freeTimeQueue.pop_front();
    m_turnInFlight.store(true);
    TServer::execOnMain([this, task] {
        runTask(task, "free-time");
        endTurn();
    });
}

// On the GUI thread. The count drops before the next consume request is sent: a task that
// arrives in between then finds the count at 0 and starts a chain of its own, instead of
// waiting for a request that has already found the queue empty.
void IdleProcesser::endTurn()
{
    m_turnInFlight.store(false);
    m_pending.fetch_sub(1);
    emit signalFreeTimeTaskConsume();
}

} // namespace Orlune
