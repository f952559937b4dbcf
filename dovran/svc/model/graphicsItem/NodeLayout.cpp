/*
 * Maps identifiers to handle items and works out the rectangle a drag would give. The calculation
 * starts from the press rectangle, which is copied from the current one when a selected handle is
 * about to move and emptied on mouse release.
 */
#include "dovran/svc/model/graphicsItem/NodeLayout.h"

#include "dovran/svc/model/graphicsItem/GraphicsItem.h"
#include "dovran/svc/model/graphicsItem/NodeItem.h"

#include <QDebug>
#include <QEvent>

namespace Orlune {

bool NodeLayout::nodeSceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (event->type() == QEvent::GraphicsSceneMouseRelease && nodeId(watched) != 0)
        m_pressRect = QRectF();
    return false;
}

QVariant NodeLayout::nodeItemChange(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                                    const QSize &)
{
    if (change == QGraphicsItem::ItemPositionChange && node && node->isSelected())
        m_pressRect = m_rect;
    return value;
}

int NodeLayout::nodeId(const QGraphicsItem *node) const
{
    for (const auto &entry : m_nodes)
        if (entry.second == node)
            return entry.first;
    return 0;
}

void NodeLayout::addNode(NodeItem *node, int id)
{
    // A refused node is neither stored nor given a parent, so it still belongs to the caller.
    if (!node || m_nodes.count(id))
        return;
    m_nodes[id] = node;
    if (m_owner && node->parentItem() != m_owner) {
        node->setParentItem(m_owner);
        if (GraphicsItem *owner = graphicsItemCast(m_owner, GraphicsItemType))
            node->setFramePen(owner->framePen());
    }
}

// The opposite side stays put: setTop and setLeft keep the far edge, setWidth and setHeight the
// near one. From (0, 0) 100 x 50, handle 4 at x = 20 gives left 20 and width 80; handle 2 at x =
// 130 gives width 130.
QRectF NodeLayout::eagerNodeRectOnChangeNode(const NodeItem *node, const QPointF &v) const
{
    QRectF r = m_pressRect;
    const int id = nodeId(node);
    switch (id) {
    case 1: r.setTop(v.y()); break;
    case 2: r.setWidth(v.x() - r.left()); break;
    case 3: r.setHeight(v.y() - r.top()); break;
    case 4: r.setLeft(v.x()); break;
    case 5: r.setWidth(v.x() - r.left()); r.setTop(v.y()); break;
    case 6: r.setWidth(v.x() - r.left()); r.setHeight(v.y() - r.top()); break;
    case 7: r.setLeft(v.x()); r.setHeight(v.y() - r.top()); break;
    case 8: r.setTopLeft(v); break;
    default: break;
    }
    qDebug() << "eagerNodeRectOnChangeNode:" << v << " type: " << id << " rectToSet " << r;
    return r;
}

} // namespace Orlune
