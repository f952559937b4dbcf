#pragma once

#include <QGraphicsLayoutItem>
#include <QSizeF>

class QGraphicsSceneMouseEvent;
class QMimeData;

namespace Orlune {

// The layout side of report items that live in a Qt graphics layout (cells in lines, entries in the
// navigator). It can start the in-process drag of its item. GUI thread only.
class GraphicsLayoutItem : public QGraphicsLayoutItem
{
public:
    GraphicsLayoutItem() : QGraphicsLayoutItem(nullptr, false) {}

    // Starts a move drag of the tied graphics item carrying a GrahphicsItemMimeStruct in mime (or
    // in new mime data); the drag picture is a semi-transparent rendering of the item. Blocks until
    // the drag ends. False, starting nothing, without an item, a scene or the event's widget.
    virtual bool startDrag(QGraphicsSceneMouseEvent *event, QMimeData *mime = nullptr);

    bool dragging() const { return m_dragging; }
    QSizeF layoutSize() const { return m_size; }
    void setLayoutSize(const QSizeF &size) { m_size = size; }
    QPointF layoutHint() const { return m_layoutHint; }
    void setLayoutHint(const QPointF &hint) { m_layoutHint = hint; }

protected:
    // The rectangle of the item in its parent's coordinates, which the drag picture shows.
    virtual QRectF dragRect() const = 0;
    void setDragging(bool dragging);

private:
    bool m_dragging = false;
    QSizeF m_size;
    QPointF m_layoutHint;
};

} // namespace Orlune
