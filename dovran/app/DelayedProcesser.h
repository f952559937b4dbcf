#pragma once

#include "dovran/app/TaskFunction.h"

#include <QObject>

namespace Orlune {

// Runs tasks on the normal-priority processor thread. Any thread emits signalTaskComing with a
// task; the task runs on the processor thread, in emission order (at once when emitted there).
// Created by start-up, moved to its thread, and deleted on that thread when the thread ends.
class DelayedProcesser : public QObject
{
    Q_OBJECT
public:
    DelayedProcesser();
    ~DelayedProcesser() override;

    // Set by the constructor; not cleared, and not to be used after TServer::release.
    static DelayedProcesser *instance;

signals:
    void signalTaskComing(std::function<void()> delayedtask);

public slots:
    void onNewTaskComing(const std::function<void()> &delayedtask);
};

} // namespace Orlune
