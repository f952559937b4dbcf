/*
 * Forwards geometry, shape and painting to the shape entity and answers with empty values while
 * there is none. Hover events pass through runHoverSteps, which stores the new state and then
 * calls the hook that subclasses override. Position changes pass through itemChange, which can
 * correct them so that the item stays within its parent.
 */
#include "dovran/svc/model/graphicsItem/GraphicsItem.h"

#include "dovran/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <cmath>

namespace Orlune {

GraphicsItem::GraphicsItem(QGraphicsItem *parent) : QGraphicsItem(parent) {}

GraphicsItem::~GraphicsItem() = default;

void GraphicsItem::setEntity(ShapeEntity *entity)
{
    // Qt has to hear of the change while boundingRect still answers from the old entity, which the
    // reset then deletes.
    prepareGeometryChange();
    m_entity.reset(entity);
    if (entity)
        entity->setOwner(this);
}

QRectF GraphicsItem::rect() const { return m_entity ? m_entity->rect().translated(pos()) : QRectF(); }

void GraphicsItem::setFrameColor(const QColor &color)
{
    if (!m_entity)
        return;
    // The pen is read, changed and set back so that its width and style survive.
    QPen pen = m_entity->pen();
    pen.setColor(color);
    m_entity->setPen(pen);
    update(boundingRect());
}

void GraphicsItem::setFramePen(const QPen &pen)
{
    if (m_entity)
        m_entity->setPen(pen);
}

quint8 GraphicsItem::updateHoverState(quint8, bool hovered) { return hovered ? 1 : 0; }

void GraphicsItem::onHoverChanged(quint8, bool) {}

QRectF GraphicsItem::boundingRect() const { return m_entity ? m_entity->boundingRect() : QRectF(); }

QPainterPath GraphicsItem::shape() const { return m_entity ? m_entity->shape() : QPainterPath(); }

void GraphicsItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_entity)
        m_entity->paint(painter, option, widget);
}

QPen GraphicsItem::framePen() const { return m_entity ? m_entity->pen() : QPen(); }

bool GraphicsItem::isSelectedOrChildSelected() const
{
    if (isSelected())
        return true;
    // Only direct children count; a selected grandchild does not.
    for (QGraphicsItem *child : childItems())
        if (child->isSelected())
            return true;
    return false;
}

QRect GraphicsItem::parentBounds() const
{
    QGraphicsItem *parent = parentItem();
    if (!parent)
        return QRect();
    if (GraphicsItem *own = graphicsItemCast(parent, GraphicsItemType))
        return own->rect().toRect();
    return parent->boundingRect().toRect();
}

void GraphicsItem::runHoverSteps(bool hovered)
{
    // The state is stored before the hook runs: onHoverChanged gets the old state as its argument
    // and sees the new one through hoverState().
    const quint8 old = m_hoverState;
    m_hoverState = updateHoverState(old, hovered);
    onHoverChanged(old, hovered);
}

void GraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    runHoverSteps(true);
    QGraphicsItem::hoverEnterEvent(event);
}

void GraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    runHoverSteps(false);
    QGraphicsItem::hoverLeaveEvent(event);
}

QVariant GraphicsItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt reports position changes only to items with ItemSendsGeometryChanges set, and the
    // constructor here does not set it.
    if (!m_keepInsideParent || !parentItem() || change != ItemPositionChange || !m_entity)
        return QGraphicsItem::itemChange(change, value);
    QPointF p = value.toPointF();
    const QRectF r = m_entity->rect().translated(p);
    const QRect bounds = parentBounds();
    // QRect's right() is left + width - 1. In parent bounds (0, 0) of 100 x 50 the limit is 99, so
    // an item 30 wide proposed at x = 80 ends at 110 and is moved back by 11 to 69.
    if (r.left() < 0)
        p.rx() -= r.left();
    else if (r.left() + r.width() > bounds.right())
        p.rx() -= r.left() + r.width() - bounds.right();
    if (r.top() < 0)
        p.ry() -= r.top();
    else if (r.top() + r.height() > bounds.bottom())
        p.ry() -= r.top() + r.height() - bounds.bottom();
    return p;
}

bool dragDistanceReached(const QGraphicsSceneMouseEvent *event)
{
    // Straight-line distance: a move of 6 across and 8 down counts as 10.
    const QPointF delta = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    return std::hypot(delta.x(), delta.y()) >= QApplication::startDragDistance();
}

} // namespace Orlune
