#pragma once

class QEvent;
class QGraphicsView;

namespace Orlune {

// The report views' viewport filter: a mouse press where no item lies under the cursor is
// swallowed, so clicking empty space keeps the current selection. True when swallowed.
bool swallowsEmptySpacePress(const QGraphicsView *view, const QEvent *event);

} // namespace Orlune
