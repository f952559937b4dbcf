#pragma once

#include <QGuiApplication>
#include <QScreen>

namespace platform {

// Qt's platforms never free their screens. Held here, a process's screen stays reachable, so a leak
// check (see README, "Sanitizers") reports only what the process left and needs no suppression for
// it, which would cost every process a symbolised search at exit. For the test programs and the
// tools the build runs under the sanitizers; call it once the application object exists.
inline const void *g_keptScreen = nullptr;

inline void keepScreenReachable()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        g_keptScreen = screen->handle();
}

} // namespace platform
