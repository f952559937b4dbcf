/*
 * Connects a top-level widget to its native window part. The setters only store configuration in
 * the private record, which the native part queries through the NativeWindowHitTester interface.
 * The event filter creates that native part once the widget has a window handle, and from then on
 * passes its scale changes on as this class's own signal.
 */
#include "dovran/mainframe/frameless/FramelessHelper.h"

#include "dovran/mainframe/frameless/FramelessHelperPrivate.h"
#include "dovran/mainframe/frameless/NativeWindowHelper.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

// The filter must be in place before the native handle appears: a widget that already has one is
// not attached here but at its next WinIdChange.
FramelessHelper::FramelessHelper(QWidget *windowWidget)
    : QObject(windowWidget)
    , d(std::make_unique<FramelessHelperPrivate>(windowWidget))
{
    windowWidget->installEventFilter(this);
}

// The native part asks this helper's record on every mouse movement, and the native window may
// outlive the helper while the widget is torn down: it goes first.
FramelessHelper::~FramelessHelper()
{
    // Null, and so harmless to delete, if the native window was destroyed first and took its child
    // along.
    delete d->m_helper.data();
}

void FramelessHelper::setResizeMargins(const QMargins &margins)
{
    d->m_resizeMargins = margins;
}

void FramelessHelper::setMaximizedMargins(const QMargins &margins)
{
    d->m_maximizedMargins = margins;
}

void FramelessHelper::setTitleBar(QWidget *titleBar)
{
    d->m_titleBar = titleBar;
}

void FramelessHelper::addCaptionWidget(QWidget *widget)
{
    // The match is by exact widget, so a child lying on top of a caption widget needs its own
    // entry to drag the window.
    d->m_captionWidgets.insert(widget);
}

void FramelessHelper::setTitleBarHeight(int height)
{
    d->m_titleBarHeight = height;
}

qreal FramelessHelper::scaleFactor() const
{
    return d->m_helper ? d->m_helper->scaleFactor() : 1.0;
}

void FramelessHelper::onMinimizeActionTriggered()
{
    if (d->m_window)
        d->m_window->showMinimized();
}

void FramelessHelper::onMaximizeActionTriggered()
{
    if (!d->m_window)
        return;
    // A bit test, so a window that is maximised and also carries another state flag is restored.
    if (d->m_window->windowState() & Qt::WindowMaximized)
        d->m_window->showNormal();
    else
        d->m_window->showMaximized();
}

bool FramelessHelper::eventFilter(QObject *watched, QEvent *event)
{
    // m_helper is a QPointer that clears itself when the native window dies, so a recreated window
    // gets a new helper, while a live one is never doubled.
    if (event->type() == QEvent::WinIdChange && !d->m_helper && d->m_window && d->m_window->windowHandle()) {
        d->m_helper = new NativeWindowHelper(d->m_window->windowHandle(), d.get());
        connect(d->m_helper, &NativeWindowHelper::scaleFactorChanged, this, &FramelessHelper::scaleFactorChanged);
        // The helper sets its first scale in its constructor, before the connection exists, so a
        // start at 2.0 would go unnoticed without this emit.
        if (!qFuzzyCompare(d->m_helper->scaleFactor(), 1.0))
            emit scaleFactorChanged(d->m_helper->scaleFactor());
    }
    return QObject::eventFilter(watched, event);
}
