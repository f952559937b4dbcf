/*
 * Builds the marker cell and clears its interaction flags after the base constructor, so that no
 * setting from there survives.
 */
#include "dovran/svc/model/graphicsItem/LineBreakItem.h"

#include "dovran/svc/model/graphicsItem/shapeEntity/lineBreakEntity.h"

namespace Orlune {

LineBreakItem::LineBreakItem(QGraphicsItem *line) : ReportCellItem(new lineBreakEntity, line)
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
}

} // namespace Orlune
