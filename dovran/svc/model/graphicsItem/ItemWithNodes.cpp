/*
 * Keeps an item's resize handles in step with it: their visibility follows hover and selection,
 * their pen follows the frame, and their moves go to the node layout. The handles are not stored
 * in a list but found among the child items each time. The item filters the handles' scene events,
 * so that the layout learns when a drag ends.
 */
#include "dovran/svc/model/graphicsItem/ItemWithNodes.h"

#include "dovran/svc/model/graphicsItem/NodeItem.h"
#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QEvent>

namespace Orlune {

ItemWithNodes::ItemWithNodes(QGraphicsItem *parent) : GraphicsItem(parent)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
}

ItemWithNodes::~ItemWithNodes() = default;

void ItemWithNodes::setNodeLayout(NodeRectLayout *layout)
{
    m_nodeLayout.reset(layout);
    if (layout)
        layout->setOwner(this);
}

QRectF ItemWithNodes::rect() const
{
    return m_nodeLayout ? m_nodeLayout->rect().translated(pos()) : GraphicsItem::rect();
}

QList<QGraphicsItem *> ItemWithNodes::handles() const
{
    QList<QGraphicsItem *> found;
    for (QGraphicsItem *child : childItems())
        if (graphicsItemCast(child, NodeItemType))
            found << child;
    return found;
}

void ItemWithNodes::setFramePen(const QPen &pen)
{
    GraphicsItem::setFramePen(pen);
    // The static_cast holds because handles() returns only children that graphicsItemCast accepted
    // as NodeItemType.
    for (QGraphicsItem *handle : handles())
        static_cast<NodeItem *>(handle)->setFramePen(pen);
}

void ItemWithNodes::refreshNodesVisible() { setNodesVisible(hoverState() != 0 || isSelectedOrChildSelected()); }

// Goes by the event's own flag, whereas refreshNodesVisible goes by the stored state, which a
// subclass may compute differently in updateHoverState.
void ItemWithNodes::onHoverChanged(quint8, bool hovered) { setNodesVisible(hovered || isSelectedOrChildSelected()); }

void ItemWithNodes::setRect(const QRectF &rect, bool moveItemTo)
{
    prepareGeometryChange();
    // For an item at (40, 20) and a rect at (50, 20), the local rectangle starts at (10, 0) and
    // the item stays. With moveItemTo it starts at (0, 0) and the item moves to (50, 20).
    const QRectF local = moveItemTo ? QRectF(QPointF(0, 0), rect.size()) : rect.translated(-pos());
    if (m_nodeLayout)
        m_nodeLayout->setRect(local);
    if (moveItemTo)
        setPos(rect.topLeft());
}

QVariant ItemWithNodes::nodeItemChange(NodeItem *node, GraphicsItemChange change, const QVariant &value,
                                       const QSize &maximumSize)
{
    return m_nodeLayout ? m_nodeLayout->nodeItemChange(node, change, value, maximumSize) : value;
}

void ItemWithNodes::setNodesVisible(bool visible)
{
    for (QGraphicsItem *handle : handles())
        handle->setVisible(visible);
}

void ItemWithNodes::setPlainNodes()
{
    for (QGraphicsItem *handle : handles()) {
        // Announced before the style changes, in case the new look has another bounding rectangle.
        static_cast<NodeItem *>(handle)->announceGeometryChange();
        static_cast<NodeItem *>(handle)->nodeEntity()->setStyle(NodeEntity::Plain);
    }
}

QVariant ItemWithNodes::itemChange(GraphicsItemChange change, const QVariant &value)
{
    switch (change) {
    case ItemSelectedHasChanged:
        refreshNodesVisible();
        update();
        break;
    case ItemChildAddedChange:
        // A handle added later takes over the present frame pen.
        if (auto *handle = graphicsItemCast<NodeItem>(value.value<QGraphicsItem *>(), NodeItemType))
            handle->setFramePen(framePen());
        break;
    case ItemSceneChange:
        // At this point scene() is still the old scene. The filters go now because Qt lets an item
        // filter only items of its own scene; ItemSceneHasChanged installs them again in the new
        // one.
        if (scene())
            for (QGraphicsItem *handle : handles())
                handle->removeSceneEventFilter(this);
        break;
    case ItemSceneHasChanged:
        if (scene())
            for (QGraphicsItem *handle : handles())
                handle->installSceneEventFilter(this);
        break;
    default:
        break;
    }
    return GraphicsItem::itemChange(change, value);
}

bool ItemWithNodes::sceneEventFilter(QGraphicsItem *watched, QEvent *event)
{
    if (m_nodeLayout && event->type() == QEvent::GraphicsSceneMouseRelease)
        m_nodeLayout->nodeSceneEventFilter(watched, event);
    // False lets the handle receive the event as well.
    return false;
}

} // namespace Orlune
