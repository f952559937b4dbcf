#pragma once

class QGraphicsItem;
class QGraphicsLayoutItem;
class QGraphicsLinearLayout;

namespace Orlune {

// Hides item, removes its layout side from layout, and takes it out of its scene and away from its
// parent, so that the caller owns it. Lines leaving a page, cells leaving a line and entries leaving
// the navigator go this way.
void takeOutOfLayout(QGraphicsLinearLayout *layout, QGraphicsLayoutItem *layoutItem, QGraphicsItem *item);

} // namespace Orlune
