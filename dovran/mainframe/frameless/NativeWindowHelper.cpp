/*
 * Filters the events of a native window and hands them to its private record, which decides
 * whether to consume them. The same record holds the scale factor and follows the window's screen.
 */
#include "dovran/mainframe/frameless/NativeWindowHelper.h"

#include "dovran/mainframe/frameless/NativeWindowHelperPrivate.h"

#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

NativeWindowHelper::NativeWindowHelper(QWindow *window, NativeWindowHitTester *hitTester)
    : QObject(window)
    , d(std::make_unique<NativeWindowHelperPrivate>(this, window, hitTester))
{
    d->scaleFactor = window->screen() ? window->screen()->devicePixelRatio() : 1.0;
    // Tested once, at construction: for a framed window no filter or screen tracking is set up,
    // though scaleFactor() and hitTest() still answer.
    if (!(window->flags() & Qt::FramelessWindowHint))
        return;
    window->installEventFilter(this);
    d->watchScreen(window->screen());
    connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
        // Moves the watch to the new screen before its density is applied; the screen may be null,
        // hence the check below.
        d->watchScreen(screen);
        if (screen)
            d->densityChanged(screen->logicalDotsPerInch());
    });
}

// Defined here because unique_ptr needs the complete private type to delete it.
NativeWindowHelper::~NativeWindowHelper() = default;

qreal NativeWindowHelper::scaleFactor() const
{
    return d->scaleFactor;
}

int NativeWindowHelper::hitTest(const QPoint &globalPos) const
{
    return d->hitTest(globalPos);
}

bool NativeWindowHelper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->window) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Returning true ends delivery, so a consumed press never reaches the window or its
            // widgets.
            if (d->mousePressed(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::MouseMove:
            if (d->mouseMoved(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::MouseButtonRelease:
            if (d->mouseReleased(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::MouseButtonDblClick:
            if (d->mouseDoubleClicked(static_cast<QMouseEvent *>(event)))
                return true;
            break;
        case QEvent::Leave:
            d->restoreCursor(nullptr);
            break;
        case QEvent::WindowStateChange:
            // Only observed: the event still goes on to the window.
            d->windowStateChanged(static_cast<QWindowStateChangeEvent *>(event));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
