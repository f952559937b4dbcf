#include "dovran/mainframe/frameless/NativeWindowHelperPrivate.h"

#include "dovran/mainframe/frameless/FramelessRules.h"
#include "dovran/mainframe/frameless/NativeWindowHelper.h"
#include "dovran/mainframe/frameless/NativeWindowHitTester.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

using namespace FramelessRules;

NativeWindowHelperPrivate::NativeWindowHelperPrivate(NativeWindowHelper *owner, QWindow *window,
                                                     NativeWindowHitTester *hitTester)
    : q(owner)
    , window(window)
    , hitTester(hitTester)
{
}

NativeWindowHelperPrivate::~NativeWindowHelperPrivate()
{
    QObject::disconnect(m_densityConnection);
}

QRect NativeWindowHelperPrivate::maximizedFrame() const
{
    const QRect work = window->screen() ? window->screen()->availableGeometry() : window->geometry();
    const MinMaxInfo info = minMaxInfo(work, hitTester->maximizedMargins(), scaleFactor, window->minimumSize(),
                                       window->maximumSize());
    return QRect(work.topLeft() + info.maxPosition, info.maxSize);
}

int NativeWindowHelperPrivate::hitTest(const QPoint &globalPos) const
{
    HitGeometry geometry;
    // The window manager places a maximised window on the work area itself; the borders then lie
    // where the overhanging window would have put them, off the visible area.
    geometry.frame = (window->windowStates() & Qt::WindowMaximized) ? maximizedFrame() : window->frameGeometry();
    geometry.borders = scaledMargins(hitTester->resizeMargins(), scaleFactor);
    geometry.minimumSize = window->minimumSize();
    geometry.maximumSize = window->maximumSize();
    return FramelessRules::hitTest(geometry, globalPos, [this](const QPoint &point) {
        return hitTester->isCaptionAt(window->mapFromGlobal(point));
    });
}

bool NativeWindowHelperPrivate::mousePressed(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    const int hit = hitTest(event->globalPos());
    const Qt::Edges edges = edgesOf(hit);
    if (!edges && hit != HitCaption)
        return false;
    endDrag();
    m_pressPos = event->globalPos();
    if (edges) {
        if (!window->startSystemResize(edges)) {
            m_drag = Drag::ResizingByHand;
            m_pressGeometry = window->geometry();
            m_pressEdges = edges;
        }
    } else {
        m_drag = Drag::MovingByHand;
        m_handOver = true;
        m_pressGeometry = window->frameGeometry();
    }
    return true;
}

bool NativeWindowHelperPrivate::mouseMoved(QMouseEvent *event)
{
    const QPoint travelled = event->globalPos() - m_pressPos;
    switch (m_drag) {
    case Drag::MovingByHand:
        // The window system grabs the pointer once it moves the window, and a double click on
        // the caption would no longer arrive: it takes over only when the pointer has left the
        // press behind by the drag distance. Until then, and where it cannot move windows at
        // all, the window follows by hand. The step that hands over is not followed: Qt gives
        // the window system the step's pointer position (taken relative to the window as it
        // stood) mapped through the window's current position, so a window moved first would
        // start the window system one step further on. The window trails by that one step.
        if (m_handOver && travelled.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance()) {
            m_handOver = false;
            if (window->startSystemMove()) {
                endDrag();
                return true;
            }
        }
        window->setFramePosition(m_pressGeometry.topLeft() + travelled);
        return true;
    case Drag::ResizingByHand:
        window->setGeometry(
            resizedGeometry(m_pressGeometry, m_pressEdges, travelled, window->minimumSize(), window->maximumSize()));
        return true;
    case Drag::None:
        break;
    }
    if (event->buttons() == Qt::NoButton)
        queueCursorFor(event->globalPos());
    return false;
}

bool NativeWindowHelperPrivate::mouseReleased(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag == Drag::None)
        return false;
    endDrag();
    return true;
}

bool NativeWindowHelperPrivate::mouseDoubleClicked(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || hitTest(event->globalPos()) != HitCaption)
        return false;
    endDrag();
    if (resizableBothWays(window->minimumSize(), window->maximumSize()))
        toggleMaximized();
    return true;
}

void NativeWindowHelperPrivate::toggleMaximized()
{
    // A widget keeps its own normal geometry to come back to; ask it where there is one.
    const bool maximized = window->windowStates() & Qt::WindowMaximized;
    if (QWidget *widget = QWidget::find(window->winId())) {
        maximized ? widget->showNormal() : widget->showMaximized();
        return;
    }
    maximized ? window->showNormal() : window->showMaximized();
}

void NativeWindowHelperPrivate::endDrag()
{
    m_drag = Drag::None;
}

void NativeWindowHelperPrivate::windowStateChanged(QWindowStateChangeEvent *event)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (needsMaximizeAgain(event->oldState(), window->windowStates(), screens.size(),
                           screens.indexOf(window->screen()))) {
        window->show();
        window->showMaximized();
    }
}

void NativeWindowHelperPrivate::queueCursorFor(const QPoint &globalPos)
{
    m_cursorPos = globalPos;
    if (m_cursorQueued)
        return;
    m_cursorQueued = true;
    QMetaObject::invokeMethod(
        q,
        [this] {
            m_cursorQueued = false;
            showCursorFor(hitTest(m_cursorPos), m_cursorPos);
        },
        Qt::QueuedConnection);
}

void NativeWindowHelperPrivate::showCursorFor(int hitCode, const QPoint &globalPos)
{
    const Qt::CursorShape shape = cursorOf(hitCode);
    if (shape != Qt::ArrowCursor) {
        window->setCursor(shape);
        m_cursorShown = true;
    } else {
        restoreCursor(QApplication::widgetAt(globalPos));
    }
}

void NativeWindowHelperPrivate::restoreCursor(const QWidget *under)
{
    if (!m_cursorShown)
        return;
    m_cursorShown = false;
    if (under && under->window()->windowHandle() == window)
        window->setCursor(under->cursor());
    else
        window->unsetCursor();
}

void NativeWindowHelperPrivate::watchScreen(QScreen *screen)
{
    QObject::disconnect(m_densityConnection);
    if (screen)
        m_densityConnection = QObject::connect(screen, &QScreen::logicalDotsPerInchChanged, q,
                                               [this](qreal dotsPerInch) { densityChanged(dotsPerInch); });
}

void NativeWindowHelperPrivate::densityChanged(qreal dotsPerInch)
{
    const double previous = scaleFactor;
    scaleFactor = scaleFactorForDpi(qRound(dotsPerInch));
    if (!qFuzzyCompare(previous, scaleFactor))
        emit q->scaleFactorChanged(scaleFactor);
}
