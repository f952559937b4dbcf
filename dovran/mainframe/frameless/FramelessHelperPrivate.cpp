/*
 * Answers the native part's questions from the stored configuration, leaving the caption decision
 * to FramelessRules.
 */
#include "dovran/mainframe/frameless/FramelessHelperPrivate.h"

#include "dovran/mainframe/frameless/FramelessRules.h"
#include "dovran/mainframe/frameless/NativeWindowHelper.h"

FramelessHelperPrivate::FramelessHelperPrivate(QWidget *windowWidget)
    : m_window(windowWidget)
{
}

QMargins FramelessHelperPrivate::resizeMargins() const
{
    return m_resizeMargins;
}

QMargins FramelessHelperPrivate::maximizedMargins() const
{
    return m_maximizedMargins;
}

bool FramelessHelperPrivate::isCaptionAt(const QPoint &pos) const
{
    if (!m_window)
        return false;
    // Scales only the fixed height: 30 at 2.0 gives a band of 60, while a title bar's own height
    // is used as it is.
    const qreal scale = m_helper ? m_helper->scaleFactor() : 1.0;
    const int band =
        FramelessRules::captionBandHeight(m_titleBar ? m_titleBar->height() : -1, m_titleBarHeight, scale);
    // Null when no child lies there, which equals an unset title bar and so counts as caption.
    const QWidget *child = m_window->childAt(pos);
    return FramelessRules::isCaptionAt(pos, band, child, m_titleBar.data(), m_captionWidgets.count(child) > 0);
}
