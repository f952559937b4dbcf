/*
 * Turns keys and drags into selection changes and scrolling over the page entries held by the
 * container. Key handling reads the selection afresh on each press, and deletion is only
 * signalled. Drag events steer the AutoScroller bound to the vertical scroll bar and then go on to
 * QGraphicsView, which passes them to the scene.
 */
#include "dovran/report/EntryView.h"

#include "dovran/report/AutoScroller.h"
#include "dovran/report/ViewportClickFilter.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"
#include "dovran/svc/model/graphicsItem/EntryItem.h"
#include "platform/zorvik/CScrollBarDelegate.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace Orlune {

EntryView::EntryView(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this)), m_container(new EntryContainer)
{
    m_scene->setBackgroundBrush(QColor(0x28, 0x2D, 0x36));
    m_scene->addItem(m_container);
    setScene(m_scene);
    setCacheMode(QGraphicsView::CacheBackground);
    // A null rectangle makes the view follow the scene's own rectangle as it changes.
    setSceneRect(QRectF());
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    viewport()->installEventFilter(this);
    new Zorvik::CScrollBarDelegate(this);
    m_scroller = new AutoScroller(verticalScrollBar(), this);
}

// Detaches the scene first, since as a child object it is destroyed only after this destructor's
// body.
EntryView::~EntryView() { setScene(nullptr); }

bool EntryView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == viewport() && swallowsEmptySpacePress(this, event))
        return true;
    return QGraphicsView::eventFilter(watched, event);
}

void EntryView::selectOnly(int index)
{
    m_scene->clearSelection();
    m_container->entryItems().at(index)->setSelected(true);
}

void EntryView::keyPressEvent(QKeyEvent *event)
{
    const QList<EntryItem *> entries = m_container ? m_container->entryItems() : QList<EntryItem *>();
    const QList<EntryItem *> selected = m_container ? m_container->selectedEntryItems() : QList<EntryItem *>();
    switch (event->key()) {
    case Qt::Key_PageDown: {
        int next = 0;
        // Ends one past the last selected entry, or at 0 without a selection. With entries 1 and 3
        // selected it is 4, which is taken only if a fifth entry exists.
        for (EntryItem *entry : selected)
            next = qMax(next, int(entries.indexOf(entry)) + 1);
        if (next < entries.size())
            selectOnly(next);
        event->accept();
        return;
    }
    case Qt::Key_PageUp: {
        int first = int(entries.size());
        for (EntryItem *entry : selected)
            first = qMin(first, int(entries.indexOf(entry)));
        // With no selection first equals the entry count, so the test keeps Page Up from jumping
        // to the last entry.
        if (!selected.isEmpty() && first > 0)
            selectOnly(first - 1);
        event->accept();
        return;
    }
    case Qt::Key_Delete:
        if (selected.isEmpty()) {
            event->accept();
            return;
        }
        // The key still goes on to the base class after the signal.
        emit signalDeleteSelectPage();
        break;
    default:
        break;
    }
    QGraphicsView::keyPressEvent(event);
}

void EntryView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_contextMenu && !itemAt(event->pos())) {
        m_contextMenu->exec(event->globalPos());
        return;
    }
    QGraphicsView::contextMenuEvent(event);
}

void EntryView::dragMoveEvent(QDragMoveEvent *event)
{
    m_scroller->followDrag(event->pos().y(), height());
    QGraphicsView::dragMoveEvent(event);
}

void EntryView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_scroller->stop();
    QGraphicsView::dragLeaveEvent(event);
}

void EntryView::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the timer has to be stopped here too.
    m_scroller->stop();
    QGraphicsView::dropEvent(event);
}

} // namespace Orlune
