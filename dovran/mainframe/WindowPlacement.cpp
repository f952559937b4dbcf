#include "dovran/mainframe/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace Orlune {

QRect fittedToArea(const QRect &window, const QRect &area)
{
    if (area.isEmpty())
        return window;
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() + 1 - fitted.height()));
    return fitted;
}

void fitWindowToItsScreen(QWidget *window)
{
    const Qt::WindowStates enlarged = window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const QRect normal = enlarged ? window->normalGeometry() : window->geometry();
    QScreen *screen = QGuiApplication::screenAt(normal.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect fitted = fittedToArea(normal, screen->availableGeometry());
    if (fitted == normal)
        return;
    // The normal geometry can be set only outside the enlarged state; going back to it takes the
    // fitted one as the geometry to restore.
    window->setWindowState(window->windowState() & ~enlarged);
    window->setGeometry(fitted);
    window->setWindowState(window->windowState() | enlarged);
}

} // namespace Orlune
