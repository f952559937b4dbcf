#pragma once

#include "dovran/app/DelayedProcesser.h"

#include <QThread>
#include <atomic>

namespace reporttest {

// Holds the writer's processor thread from construction until released: the report writer's jobs
// that end there stay pending meanwhile.
class BlockedProcessor
{
public:
    BlockedProcessor()
    {
        std::atomic<bool> *released = &m_released;
        std::atomic<bool> *running = &m_running;
        emit Orlune::DelayedProcesser::instance->signalTaskComing([released, running] {
            *running = true;
            while (!released->load())
                QThread::msleep(1);
        });
        while (!m_running.load())
            QThread::msleep(1);
    }
    ~BlockedProcessor() { release(); }
    void release() { m_released = true; }

private:
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_running{false};
};

} // namespace reporttest
