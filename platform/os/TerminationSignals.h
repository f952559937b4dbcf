#pragma once

namespace platform {

// Turns SIGTERM and SIGINT into QCoreApplication::quit(), so that a session ending or a Ctrl+C
// shuts the program down through its normal exit path. Call once, after the application object
// exists; the request is served by the event loop.
void quitOnTerminationSignals();

// True once such a signal has been served. A quit that arrives while a nested event loop runs
// (a modal dialog before the main loop) ends only that loop; the caller asks this before it
// enters the main loop.
bool terminationRequested();

} // namespace platform
