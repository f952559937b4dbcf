/*
 * Derives a handle's bounds, hit area and drawing from the pen's width alone, so they scale
 * together around the origin. The bounds are the outer square whatever the style or highlight.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QPainter>

namespace Orlune {

namespace {
QRectF centredSquare(qreal side) { return QRectF(-side / 2, -side / 2, side, side); }
} // namespace

qreal NodeEntity::innerSide() const
{
    const qreal w = pen().widthF();
    // 3w is 0.382 of the inner side plus 3w. For w = 1 the inner side is about 4.85 and the outer
    // side about 10.85, which leaves 3w on each side for the brackets.
    return 3 * w / 0.382 - 3 * w;
}

qreal NodeEntity::outerSide() const { return innerSide() + 6 * pen().widthF(); }

QRectF NodeEntity::boundingRect() const { return centredSquare(outerSide()); }

QPainterPath NodeEntity::shape() const
{
    QPainterPath path;
    // A bracketed handle is hit only on its inner square, even while the brackets around it are
    // drawn.
    path.addRect(centredSquare(m_style == Bracketed ? innerSide() : outerSide()));
    return path;
}

void NodeEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const qreal w = pen().widthF();
    painter->save();
    painter->setPen(QPen(pen().color(), w, Qt::SolidLine));
    painter->setBrush(pen().color());
    if (m_style == Bracketed) {
        if (highlighted()) {
            const QRectF outer = centredSquare(outerSide());
            const qreal len = 3 * w;
            // Corners run clockwise from the top left, and the offsets point inwards along the
            // edges: at the top right, index 1, dx is -3w and dy is 3w.
            const QPointF corners[4] = {outer.topLeft(), outer.topRight(), outer.bottomRight(), outer.bottomLeft()};
            const qreal dx[4] = {len, -len, -len, len};
            const qreal dy[4] = {len, len, -len, -len};
            for (int i = 0; i < 4; ++i) {
                painter->drawLine(corners[i], corners[i] + QPointF(dx[i], 0));
                painter->drawLine(corners[i], corners[i] + QPointF(0, dy[i]));
            }
        }
        painter->drawRect(centredSquare(innerSide()));
    } else {
        painter->drawRect(centredSquare(outerSide()));
    }
    painter->restore();
}

} // namespace Orlune
