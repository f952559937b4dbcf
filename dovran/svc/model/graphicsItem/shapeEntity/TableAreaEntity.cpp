/*
 * Paints a table cell's frame by passing its rectangle and borders to paintTableBorders.
 */
#include "dovran/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

namespace Orlune {

void TableAreaEntity::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintTableBorders(painter, rect(), m_borders);
}

} // namespace Orlune
