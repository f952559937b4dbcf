#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

class QGraphicsItem;
class QPainter;
class QStyleOptionGraphicsItem;
class QWidget;

namespace Orlune {

// The painter object of a report item: the item hands its geometry and painting to it. Entities are
// plain objects owned by their item (GUI thread only); owner is set by the item's constructor.
class ShapeEntity
{
public:
    ShapeEntity() = default;
    virtual ~ShapeEntity() = default;
    ShapeEntity(const ShapeEntity &) = delete;
    ShapeEntity &operator=(const ShapeEntity &) = delete;

    // The bounding rectangle of polygon, in the owner's coordinates.
    virtual QRectF rect() const;
    virtual QPainterPath shape() const;
    // rect grown on every side by 8 times the pen's width.
    virtual QRectF boundingRect() const;
    virtual void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) = 0;

    QPen pen() const { return m_pen; }
    // A width change of more than 1e-6 announces a geometry change of the owner first.
    void setPen(const QPen &pen);

    QPolygonF polygon() const { return m_polygon; }
    void setPolygon(const QPolygonF &polygon) { m_polygon = polygon; }
    // Rectangle entities keep the two corners: top-left, bottom-right.
    void setRectCorners(const QRectF &rect);

    QGraphicsItem *owner() const { return m_owner; }
    void setOwner(QGraphicsItem *owner) { m_owner = owner; }

    bool highlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    bool dashed() const { return m_dashed; }
    void setDashed(bool dashed) { m_dashed = dashed; }

protected:
    // Tells the owner's scene that the owner's bounding rectangle is about to change.
    void announceOwnerGeometryChange() const;

private:
    bool m_highlighted = false;
    QPen m_pen;
    QPolygonF m_polygon;
    QGraphicsItem *m_owner = nullptr;
    bool m_dashed = false;
};

} // namespace Orlune
