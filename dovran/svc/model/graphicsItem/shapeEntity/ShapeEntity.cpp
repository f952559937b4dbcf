/*
 * Derives a report item's rectangles from the stored polygon and pen, and warns the owner when a
 * new pen changes them.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include "dovran/svc/model/graphicsItem/GraphicsItem.h"

#include <QtMath>

namespace Orlune {

QRectF ShapeEntity::rect() const { return m_polygon.boundingRect(); }

QPainterPath ShapeEntity::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QRectF ShapeEntity::boundingRect() const
{
    // A pen 2 wide grows the rectangle by 16 on each side.
    const qreal grow = 8.0 * m_pen.widthF();
    return rect().adjusted(-grow, -grow, grow, grow);
}

void ShapeEntity::setPen(const QPen &pen)
{
    // The announcement comes while m_pen still has its old width, because boundingRect depends on
    // it and the scene must hear before the bounds change.
    if (qAbs(pen.widthF() - m_pen.widthF()) > 1e-6)
        announceOwnerGeometryChange();
    m_pen = pen;
}

void ShapeEntity::setRectCorners(const QRectF &rect)
{
    m_polygon = QPolygonF(QVector<QPointF>{rect.topLeft(), rect.bottomRight()});
}

void ShapeEntity::announceOwnerGeometryChange() const
{
    if (GraphicsItem *item = graphicsItemCast<GraphicsItem>(m_owner, GraphicsItemType))
        item->announceGeometryChange();
}

} // namespace Orlune
