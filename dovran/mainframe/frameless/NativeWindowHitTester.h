#pragma once

#include <QMargins>
#include <QPoint>

// What the native part of a frameless window asks its owner while it hit-tests the window.
class NativeWindowHitTester
{
public:
    // Widths of the resize borders (left, top, right, bottom), before scaling.
    virtual QMargins resizeMargins() const = 0;
    // How far a maximised window reaches past the work area on each side, before scaling.
    virtual QMargins maximizedMargins() const = 0;
    // Whether a press at the point (window coordinates) drags the window.
    virtual bool isCaptionAt(const QPoint &pos) const = 0;
    virtual ~NativeWindowHitTester() = default;
};
