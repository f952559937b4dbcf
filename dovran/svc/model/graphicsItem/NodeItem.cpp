/*
 * Draws one drag handle and passes what happens to it on to its parent. Each paint takes the
 * colour from the parent's entity, and the owner's layout picks the cursor. Position changes go to
 * the owner, whose answer goes back to Qt as the place the handle takes.
 */
#include "dovran/svc/model/graphicsItem/NodeItem.h"

#include "dovran/svc/model/graphicsItem/ItemWithNodes.h"
#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QCursor>

namespace Orlune {

namespace {

// Opposite sides share a cursor, as do opposite corners; id 0, a handle the layout does not know,
// gets the arrow.
Qt::CursorShape cursorOf(int id)
{
    switch (id) {
    case 1:
    case 3: return Qt::SizeVerCursor;
    case 2:
    case 4: return Qt::SizeHorCursor;
    case 5:
    case 7: return Qt::SizeBDiagCursor;
    case 6:
    case 8: return Qt::SizeFDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

NodeItem::NodeItem()
{
    setEntity(new NodeEntity);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
}

NodeEntity *NodeItem::nodeEntity() const { return static_cast<NodeEntity *>(entity()); }

void NodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    GraphicsItem *parent = graphicsItemCast(parentItem(), GraphicsItemType);
    if (!parent)
        return;
    QPen pen = nodeEntity()->pen();
    // Taken afresh at each paint, so the handle need not be told of a new parent colour.
    pen.setColor(parent->entity() ? parent->entity()->pen().color() : QColor());
    nodeEntity()->setPen(pen);
    nodeEntity()->setHighlighted(m_hovered || isSelected());
    GraphicsItem::paint(painter, option, widget);
}

void NodeItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = true;
    ItemWithNodes *owner = graphicsItemCast<ItemWithNodes>(parentItem(), ItemWithNodesType);
    if (owner && owner->nodeLayout())
        setCursor(cursorOf(owner->nodeLayout()->nodeId(this)));
    GraphicsItem::hoverEnterEvent(event);
}

void NodeItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_hovered = false;
    setCursor(Qt::ArrowCursor);
    GraphicsItem::hoverLeaveEvent(event);
}

QVariant NodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    ItemWithNodes *owner = graphicsItemCast<ItemWithNodes>(parentItem(), ItemWithNodesType);
    // For ItemPositionChange, Qt moves the handle to the returned point, not to the proposed one.
    if (owner && (change == ItemPositionChange || change == ItemPositionHasChanged))
        return owner->nodeItemChange(this, change, value, QSize(-1, -1));
    // Here the owner is only told; its answer is dropped and the base class still sees the change.
    if (owner && change == ItemSelectedHasChanged)
        owner->nodeItemChange(this, change, value, QSize(-1, -1));
    return GraphicsItem::itemChange(change, value);
}

} // namespace Orlune
