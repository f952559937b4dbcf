#include "dovran/app/TaskFunction.h"

#include <QDebug>
#include <QMetaType>
#include <exception>

namespace Orlune {

void registerTaskFunctionType()
{
    qRegisterMetaType<TaskFunction>("std::function<void()>");
}

void runTask(const TaskFunction &task, const char *route)
{
    try {
        task();
    } catch (const std::exception &e) {
        qWarning("[FAIL] %s task threw: %s", route, e.what());
    } catch (...) {
        qWarning("[FAIL] %s task threw a non-standard exception", route);
    }
}

} // namespace Orlune
