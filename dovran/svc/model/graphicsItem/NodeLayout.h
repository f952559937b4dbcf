#pragma once

#include <QGraphicsItem>
#include <QRectF>
#include <QSize>
#include <QVariant>
#include <map>

class QEvent;

namespace Orlune {

class NodeItem;

// Keeps the resize handles ("nodes") of an owner item and the owner's rectangle in step. Handle
// identifiers: 1 top, 2 right, 3 bottom, 4 left, 5 top-right, 6 bottom-right, 7 bottom-left,
// 8 top-left; 0 is no handle of this layout. The handles are the owner's child items and are owned
// by it. GUI thread only.
class NodeLayout
{
public:
    virtual ~NodeLayout() = default;

    // Stores the owner's rectangle (owner coordinates).
    virtual void setRect(const QRectF &rect) { m_rect = rect; }
    // Sees the events of the owner's handles; a mouse release ends the move in progress. Never
    // consumes the event.
    virtual bool nodeSceneEventFilter(QGraphicsItem *watched, QEvent *event);
    // A handle is moving (change, proposed value) with maximumSize as the bound of the rectangle
    // (a negative component: no bound); returns the value the handle takes.
    virtual QVariant nodeItemChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                    const QSize &maximumSize);

    int nodeId(const QGraphicsItem *node) const;
    // Stores node under id unless the id is taken; makes the owner its parent and gives it the
    // owner's frame pen.
    void addNode(NodeItem *node, int id);
    // pressRect with the side or corner of the handle's identifier moved to position.
    QRectF eagerNodeRectOnChangeNode(const NodeItem *node, const QPointF &position) const;

    QGraphicsItem *owner() const { return m_owner; }
    void setOwner(QGraphicsItem *owner) { m_owner = owner; }
    QRectF rect() const { return m_rect; }
    QRectF pressRect() const { return m_pressRect; }
    const std::map<int, NodeItem *> &nodes() const { return m_nodes; }

protected:
    void setPressRect(const QRectF &rect) { m_pressRect = rect; }

private:
    QGraphicsItem *m_owner = nullptr;
    QRectF m_rect;
    QRectF m_pressRect;
    std::map<int, NodeItem *> m_nodes;
};

} // namespace Orlune
