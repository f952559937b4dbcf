/*
 * Draws a rectangle item's outline from its two stored corners and supplies a slightly larger
 * rectangle as its shape.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/RectEntity.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace Orlune {

QPainterPath RectEntity::shape() const
{
    QPainterPath path;
    path.addRect(rect().adjusted(-2, -2, 2, 2));
    return path;
}

void RectEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    const qreal detail = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform());
    // Dividing by the zoom cancels it: at a level of detail of 4 the pen is 0.5 wide, which is 2
    // on the device.
    QPen framePen(pen().color(), detail > 0 ? 2.0 / detail : 2.0, Qt::SolidLine);
    if (dashed())
        framePen.setDashPattern({3, 4});
    painter->setPen(framePen);
    painter->setBrush(Qt::NoBrush);
    const QPolygonF corners = polygon();
    if (corners.size() == 2)
        painter->drawRect(QRectF(corners[0], corners[1]).normalized());
    painter->restore();
}

} // namespace Orlune
