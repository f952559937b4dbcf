/*
 * Turns the drag of one handle into a new rectangle and puts the handles back on it. Qt reports a
 * move twice: before it, the proposed point is limited, bounded and snapped to the resulting
 * rectangle; after it, the rectangle is worked out again from the point taken, stored here and
 * passed to the owner. Moves made by setRect bring the same two reports, so two maps of pending
 * positions mark them and let them pass untouched.
 */
#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"

#include "dovran/svc/model/graphicsItem/ItemWithNodes.h"
#include "dovran/svc/model/graphicsItem/NodeItem.h"
#include "dovran/svc/model/graphicsItem/VerticalNodeItem.h"

#include <QtMath>

namespace Orlune {

namespace {

bool samePoint(const QPointF &a, const QPointF &b) { return qAbs(a.x() - b.x()) <= 1e-12 && qAbs(a.y() - b.y()) <= 1e-12; }

// Removes the entry of node when it holds position; true when it did.
bool takePending(std::map<NodeItem *, QPointF> &pending, NodeItem *node, const QPointF &position)
{
    auto it = pending.find(node);
    if (it == pending.end() || !samePoint(it->second, position))
        return false;
    pending.erase(it);
    return true;
}

// The handle's proposed position moved onto its side or corner of r.
QPointF snapOnto(int id, QPointF v, const QRectF &r)
{
    // A side handle keeps its free coordinate here; the setRect after the move brings it back to
    // the middle of its side.
    switch (id) {
    case 1: v.setY(r.top()); break;
    case 2: v.setX(r.right()); break;
    case 3: v.setY(r.bottom()); break;
    case 4: v.setX(r.left()); break;
    case 5: v = r.topRight(); break;
    case 6: v = r.bottomRight(); break;
    case 7: v = r.bottomLeft(); break;
    case 8: v = r.topLeft(); break;
    default: break;
    }
    return v;
}

} // namespace

QPointF NodeRectLayout::nodeSpot(int id, const QRectF &r)
{
    switch (id) {
    case 1: return QPointF(r.center().x(), r.top());
    case 2: return QPointF(r.right(), r.center().y());
    case 3: return QPointF(r.center().x(), r.bottom());
    case 4: return QPointF(r.left(), r.center().y());
    case 5: return r.topRight();
    case 6: return r.bottomRight();
    case 7: return r.bottomLeft();
    case 8: return r.topLeft();
    default: return QPointF();
    }
}

NodeItem *NodeRectLayout::node(int id) const
{
    auto it = nodes().find(id);
    return it == nodes().end() ? nullptr : it->second;
}

// The owner must be set before this call, because addNode gives a parent only when there is an
// owner. The flags add up: 5 makes the left and right handles and the four corners.
void NodeRectLayout::createNodes(int flags)
{
    m_nodeFlags = flags;
    if (flags & 1) {
        addNode(new NodeItem, 4);
        addNode(new NodeItem, 2);
    }
    if (flags & 2) {
        addNode(new VerticalNodeItem, 1);
        addNode(new VerticalNodeItem, 3);
    }
    if (flags & 4) {
        addNode(new NodeItem, 8);
        addNode(new NodeItem, 5);
        addNode(new NodeItem, 6);
        addNode(new NodeItem, 7);
    }
}

void NodeRectLayout::setRect(const QRectF &rect)
{
    if (!owner())
        return;
    for (const auto &entry : nodes()) {
        const QPointF spot = nodeSpot(entry.first, rect);
        // Qt reports no change for a position that stays the same, so an entry made for it would
        // be left behind.
        if (samePoint(entry.second->pos(), spot))
            continue;
        // Must be stored before setPos, because Qt reports the change before that call returns.
        m_pendingPositions[entry.second] = spot;
        entry.second->setPos(spot);
    }
    NodeLayout::setRect(rect);
}

QRectF NodeRectLayout::boundedRect(const QRectF &rect, const QSize &maximumSize) const
{
    if (maximumSize.width() < 0 || maximumSize.height() < 0)
        return rect;
    QRect rounded = rect.toRect();
    if (rounded.width() > maximumSize.width())
        rounded.setWidth(maximumSize.width());
    // Width and height come out whole even if nothing is cut; the top left corner keeps its
    // fractions.
    return QRectF(rect.topLeft(), QSizeF(rounded.width(), rounded.height()));
}

QVariant NodeRectLayout::dispatchNodeChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                            const QVariant &value)
{
    switch (nodeId(node)) {
    case 1: return topNodeChange(change, value);
    case 2: return rightNodeChange(change, value);
    case 3: return bottomNodeChange(change, value);
    case 4: return leftNodeChange(change, value);
    case 5: return topRightNodeChange(change, value);
    case 6: return bottomRightNodeChange(change, value);
    case 7: return bottomLeftNodeChange(change, value);
    case 8: return topLeftNodeChange(change, value);
    default: return value;
    }
}

QVariant NodeRectLayout::nodeItemChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                        const QVariant &value, const QSize &maximumSize)
{
    if (change == QGraphicsItem::ItemPositionChange) {
        const QPointF proposed = value.toPointF();
        if (takePending(m_pendingPositions, node, proposed)) {
            // The same move is reported again once done, so its mark passes to the second map.
            m_pendingHasChanged[node] = proposed;
            return value;
        }
        if (!node->isSelected())
            return value;
        // Each step counts from the current rectangle, and the second report below uses the same
        // starting point.
        setPressRect(rect());
        const QPointF limited = dispatchNodeChange(node, change, value).toPointF();
        const QRectF r = boundedRect(eagerNodeRectOnChangeNode(node, limited), maximumSize);
        // With a rectangle (0, 0) 100 x 40 and a maximum of 120 x 500, the right handle pulled to
        // x = 150 gives a width of 150, cut to 120, and the handle stops at x = 120.
        return snapOnto(nodeId(node), limited, r);
    }
    if (change == QGraphicsItem::ItemPositionHasChanged) {
        const QPointF position = value.toPointF();
        if (takePending(m_pendingHasChanged, node, position))
            return value;
        if (!node->isSelected())
            return value;
        const QRectF r = boundedRect(eagerNodeRectOnChangeNode(node, position), maximumSize);
        setRect(r);
        // The handles use the owner's coordinates, so the rectangle is shifted by the owner's
        // position before the owner gets it.
        if (ItemWithNodes *item = graphicsItemCast<ItemWithNodes>(owner(), ItemWithNodesType))
            item->setRect(r.translated(item->pos()), false);
        return value;
    }
    return value;
}

} // namespace Orlune
