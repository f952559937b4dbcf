#pragma once

#include <QObject>
#include <memory>

class NativeWindowHelperPrivate;
class NativeWindowHitTester;
class QWindow;

// The native part of a frameless window: it watches the window's mouse events before any widget
// sees them, hit-tests each position against the resize borders and the caption, shows the
// resize cursors, and hands presses on a border or the caption to the window system
// (QWindow::startSystemResize, QWindow::startSystemMove; by hand where the window system cannot).
// A double click on the caption maximises or restores a window that can change both ways.
// It also follows the display density of the window's screen.
class NativeWindowHelper : public QObject
{
    Q_OBJECT
public:
    // Becomes a child of the window; neither argument may be null. Passive unless the window
    // is frameless.
    NativeWindowHelper(QWindow *window, NativeWindowHitTester *hitTester);
    ~NativeWindowHelper() override;

    // 1.0 or 2.0 after a density change; the screen's device pixel ratio before the first one.
    qreal scaleFactor() const;
    // The hit code of a global position in device-independent pixels (FramelessRules::HitCode).
    int hitTest(const QPoint &globalPos) const;

signals:
    void scaleFactorChanged(qreal factor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<NativeWindowHelperPrivate> d;
};
