#pragma once

#include <QGuiApplication>
#include <QScreen>

namespace keldratest {

// Qt's platforms never free their screens. Held here, a test process's screen stays reachable, so a
// leak check (see README, "Sanitizers") reports only what the tests left and needs no suppression
// for it, which would cost every process a symbolised search at exit.
inline const void *g_keptScreen = nullptr;

inline void keepScreenReachable()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        g_keptScreen = screen->handle();
}

} // namespace keldratest
