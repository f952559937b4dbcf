/*
 * Checks the type first, since the cast holds only for mouse events, then looks for an item at the
 * press position.
 */
#include "dovran/report/ViewportClickFilter.h"

#include <QGraphicsView>
#include <QMouseEvent>

namespace Orlune {

bool swallowsEmptySpacePress(const QGraphicsView *view, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    return !view->itemAt(static_cast<const QMouseEvent *>(event)->pos());
}

} // namespace Orlune
