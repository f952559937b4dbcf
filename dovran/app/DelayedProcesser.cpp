/*
 * Runs each task it is signalled on the thread this object lives in, through runTask; the
 * constructor makes the connection and publishes the instance.
 */
#include "dovran/app/DelayedProcesser.h"

namespace Orlune {

DelayedProcesser *DelayedProcesser::instance = nullptr;

DelayedProcesser::DelayedProcesser()
{
    connect(this, &DelayedProcesser::signalTaskComing, this, &DelayedProcesser::onNewTaskComing);
    instance = this;
}

DelayedProcesser::~DelayedProcesser() = default;

void DelayedProcesser::onNewTaskComing(const std::function<void()> &delayedtask)
{
    runTask(delayedtask, "processor thread");
}

} // namespace Orlune
