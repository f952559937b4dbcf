#pragma once

class QObject;
class QThread;

namespace Orlune {

// The objects that live on the application's worker threads (the processors, the log object) are
// made on the GUI thread and moved to their running thread, and deleted there when it finishes.
// Both ends pass Qt's own locks; these two mark them for ThreadSanitizer (see ThreadHandOver.h).

// Moves the object to the thread, which takes over what the object's making wrote before it handles
// anything else for it, and has it deleted on that thread when the thread finishes. GUI thread.
void moveToWorkerThread(QObject *object, QThread *thread);

// Waits without time limit for the thread to finish; from then on the caller sees what its
// objects did there, their deletion included.
void waitForWorkerThread(QThread &thread);

} // namespace Orlune
