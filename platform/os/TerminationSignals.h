#pragma once

namespace platform {

// Turns SIGTERM and SIGINT into QCoreApplication::quit(), so that a session ending or a Ctrl+C
// shuts the program down through its normal exit path. Call once, after the application object
// exists; the request is served by the event loop.
void quitOnTerminationSignals();

} // namespace platform
