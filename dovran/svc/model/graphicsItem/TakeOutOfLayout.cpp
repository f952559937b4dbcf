/*
 * Detaches an item step by step, from layout, then scene, then parent; nothing is deleted, so the
 * pointer stays valid.
 */
#include "dovran/svc/model/graphicsItem/TakeOutOfLayout.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>

namespace Orlune {

void takeOutOfLayout(QGraphicsLinearLayout *layout, QGraphicsLayoutItem *layoutItem, QGraphicsItem *item)
{
    item->hide();
    layout->removeItem(layoutItem);
    if (item->scene())
        item->scene()->removeItem(item);
    item->setParentItem(nullptr);
}

} // namespace Orlune
