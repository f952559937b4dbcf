#pragma once

#include "dovran/mainframe/frameless/NativeWindowHitTester.h"

#include "dovran/mainframe/frameless/NativeWindowHelper.h"

#include <QPointer>
#include <QWidget>
#include <set>

// The configuration of a FramelessHelper, and the answers it gives the native part.
class FramelessHelperPrivate : public NativeWindowHitTester
{
public:
    explicit FramelessHelperPrivate(QWidget *windowWidget);

    QMargins resizeMargins() const override;
    QMargins maximizedMargins() const override;
    // Inside the caption band, on the title bar's free area or on a caption widget; never on any
    // other child (the buttons of the title bar keep their presses).
    bool isCaptionAt(const QPoint &pos) const override;

    QPointer<QWidget> m_window;
    // Child of the native window; the private record outlives it (see ~FramelessHelper).
    QPointer<NativeWindowHelper> m_helper;
    QMargins m_resizeMargins;
    QMargins m_maximizedMargins;
    // Used only while no title-bar widget is set.
    int m_titleBarHeight = 0;
    QPointer<QWidget> m_titleBar;
    std::set<const QWidget *> m_captionWidgets;
};
