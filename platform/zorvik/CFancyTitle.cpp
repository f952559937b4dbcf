/*
 * Drags the enclosing top-level window: a left press stores the pointer's offset from the window's
 * corner, and moves apply it until a release.
 */
#include "platform/zorvik/CFancyTitle.h"

#include <QMouseEvent>

namespace Zorvik {

void CFancyTitle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    m_dragOffset = event->globalPos() - window()->frameGeometry().topLeft();
    m_dragging = true;
    event->accept();
}

void CFancyTitle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QFrame::mouseMoveEvent(event);
    window()->move(event->globalPos() - m_dragOffset);
    event->accept();
}

void CFancyTitle::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing any button ends the drag, even with the left one still down.
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

} // namespace Zorvik
