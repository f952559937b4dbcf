#pragma once

#include "dovran/svc/model/graphicsItem/ReportItemType.h"

#include <QGraphicsItem>
#include <QPen>
#include <memory>

class QGraphicsSceneMouseEvent;

namespace Orlune {

class ShapeEntity;

// Base of every item the report designer draws (cells, handles, navigator entries): geometry and
// painting are handed to the item's shape entity, which the item owns. Code recognises these items
// by graphicsItemCast (type in the own range, then isTypeOf), never by run-time type information.
// GUI thread only.
class GraphicsItem : public QGraphicsItem
{
public:
    explicit GraphicsItem(QGraphicsItem *parent = nullptr);
    ~GraphicsItem() override;

    // True for the class's own type id and for those of its ancestors (ReportItemType).
    virtual bool isTypeOf(int type) const { return type == GraphicsItemType; }
    // The item's rectangle in its parent's coordinates: the entity's rectangle moved by pos().
    virtual QRectF rect() const;
    virtual void setFrameColor(const QColor &color);
    virtual void setFramePen(const QPen &pen);
    // The new hover state after a hover enter (hovered true) or leave; the base answers hovered.
    virtual quint8 updateHoverState(quint8 oldState, bool hovered);
    // Runs after every hover enter and leave.
    virtual void onHoverChanged(quint8 oldState, bool hovered);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return GraphicsItemType; }

    ShapeEntity *entity() const { return m_entity.get(); }
    // Takes ownership and becomes the entity's owner.
    void setEntity(ShapeEntity *entity);
    QPen framePen() const;
    quint8 hoverState() const { return m_hoverState; }
    bool isSelectedOrChildSelected() const;
    // The parent's rectangle rounded to integers; a null rectangle without a parent.
    QRect parentBounds() const;
    bool keepInsideParent() const { return m_keepInsideParent; }
    void setKeepInsideParent(bool keep) { m_keepInsideParent = keep; }
    // Entities call this before they change the item's bounding rectangle.
    void announceGeometryChange() { prepareGeometryChange(); }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // The hover bookkeeping of an enter (hovered true) or leave, without the event.
    void runHoverSteps(bool hovered);

private:

    std::unique_ptr<ShapeEntity> m_entity;
    quint8 m_hoverState = 0;
    bool m_keepInsideParent = false;
};

// item as T when its type lies in the own range and its isTypeOf accepts type; null otherwise.
template <class T = GraphicsItem>
T *graphicsItemCast(QGraphicsItem *item, int type)
{
    if (!item || !isOwnItemType(item->type()))
        return nullptr;
    auto *own = static_cast<GraphicsItem *>(item);
    return own->isTypeOf(type) ? static_cast<T *>(own) : nullptr;
}

// True when the mouse has moved at least the drag distance from the left button's press.
bool dragDistanceReached(const QGraphicsSceneMouseEvent *event);

} // namespace Orlune
