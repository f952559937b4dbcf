#pragma once

#include <functional>

namespace Orlune {

// A unit of work handed between threads: no arguments, no result. Queued signals and queued
// method calls carry it under the meta-type name "std::function<void()>", which signal and slot
// declarations must spell out in full. A slot takes it by reference, so that the queued copy is
// first read in the slot's body, after it took the copy over (see ThreadHandOver.h).
using TaskFunction = std::function<void()>;

// Registers the meta-type name; start-up calls it once before any task crosses a thread. Each copy
// the meta-type makes marks itself handed over.
void registerTaskFunctionType();

// Takes the task over from the thread that queued it and calls it. Whatever it throws (an empty
// task throws std::bad_function_call) is caught and logged as a warning naming the route, so no
// exception unwinds through Qt's event dispatch and the route that carried the task keeps working.
void runTask(const TaskFunction &task, const char *route);

} // namespace Orlune
