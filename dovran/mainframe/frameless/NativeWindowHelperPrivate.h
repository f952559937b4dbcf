#pragma once

#include <QMetaObject>
#include <QPoint>
#include <QRect>

class NativeWindowHelper;
class NativeWindowHitTester;
class QMouseEvent;
class QScreen;
class QWidget;
class QWindow;
class QWindowStateChangeEvent;

// State of the native part: the scale factor, the cursor it shows, and the press it is acting on.
class NativeWindowHelperPrivate
{
public:
    NativeWindowHelperPrivate(NativeWindowHelper *owner, QWindow *window, NativeWindowHitTester *hitTester);
    virtual ~NativeWindowHelperPrivate();

    int hitTest(const QPoint &globalPos) const;

    bool mousePressed(QMouseEvent *event);
    bool mouseMoved(QMouseEvent *event);
    bool mouseReleased(QMouseEvent *event);
    bool mouseDoubleClicked(QMouseEvent *event);
    void windowStateChanged(QWindowStateChangeEvent *event);
    // Shows the cursor for the position once the window has handled the movement: the widgets
    // set their own cursors as the pointer enters them, and the border's cursor must come last.
    void queueCursorFor(const QPoint &globalPos);
    // The resize cursor over a border; elsewhere the cursor of the widget under the position.
    void showCursorFor(int hitCode, const QPoint &globalPos);
    // Hands the cursor back to the widget under the pointer (none: the window's default).
    void restoreCursor(const QWidget *under);

    // Follows the density of the screen the window is on.
    void watchScreen(QScreen *screen);
    void densityChanged(qreal dotsPerInch);

    NativeWindowHelper *q;
    QWindow *window;
    NativeWindowHitTester *hitTester;
    double scaleFactor = 1.0;

private:
    // A press on a border hands the resize to the window system at once; a press on the caption
    // moves the window by hand until the window system takes over (see mouseMoved). Where the
    // window system cannot move or resize windows (no window manager), all is done by hand.
    enum class Drag { None, MovingByHand, ResizingByHand };

    QRect maximizedFrame() const;
    void toggleMaximized();
    void endDrag();

    Drag m_drag = Drag::None;
    QPoint m_pressPos;
    QRect m_pressGeometry;
    Qt::Edges m_pressEdges;
    bool m_handOver = false;
    bool m_cursorShown = false;
    bool m_cursorQueued = false;
    QPoint m_cursorPos;
    QMetaObject::Connection m_densityConnection;
};
