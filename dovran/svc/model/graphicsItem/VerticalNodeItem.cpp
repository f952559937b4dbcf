/*
 * Holds a selected handle to its column; an unselected one can be put anywhere.
 */
#include "dovran/svc/model/graphicsItem/VerticalNodeItem.h"

namespace Orlune {

QVariant VerticalNodeItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Qt sends this change before the move: a handle at (10, 5) asked to go to (30, 8) passes on
    // (10, 8).
    if (change == ItemPositionChange && isSelected())
        return NodeItem::itemChange(change, QPointF(pos().x(), value.toPointF().y()));
    return NodeItem::itemChange(change, value);
}

} // namespace Orlune
