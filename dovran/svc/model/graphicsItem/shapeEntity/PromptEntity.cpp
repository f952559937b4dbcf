/*
 * Draws in whole pixels; the triangles take their size from the width alone, so a taller rectangle
 * only lengthens the line between them.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/PromptEntity.h"

#include <QPainter>

namespace Orlune {

void PromptEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF r = rect();
    const int w = qRound(r.width());
    const int h = qRound(r.height());
    const int x = int(r.x());
    const int y = int(r.y());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QColor("#078DF5"));
    painter->setBrush(QColor::fromRgba(0x78078DF5));
    // For a rectangle 8 wide and 40 high at the origin, the corners are (2,0), (6,0) and (4,4),
    // and the line runs from (4,4) to (4,36).
    const QPoint top[3] = {{x + w / 4, y}, {x + 3 * w / 4, y}, {x + w / 2, y + w / 2}};
    painter->drawPolygon(top, 3, Qt::WindingFill);
    painter->drawLine(QPoint(x + w / 2, y + w / 2), QPoint(x + w / 2, y + h - w / 2));
    const QPoint bottom[3] = {{x + w / 4, y + h}, {x + 3 * w / 4, y + h}, {x + w / 2, y + h - w / 2}};
    painter->drawPolygon(bottom, 3, Qt::WindingFill);
    painter->restore();
}

} // namespace Orlune
