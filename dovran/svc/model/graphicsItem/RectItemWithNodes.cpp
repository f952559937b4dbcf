/*
 * Keeps a rectangle's frame, handles and item position in step. The frame is stored as two corners
 * local to the item, and rect() adds pos() to give them back in the parent's coordinates.
 */
#include "dovran/svc/model/graphicsItem/RectItemWithNodes.h"

#include "dovran/svc/model/graphicsItem/NodeRectLayout.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectEntity.h"

namespace Orlune {

RectItemWithNodes::RectItemWithNodes(const QSize &size, int nodeFlags, QGraphicsItem *parent, NodeRectLayout *layout)
    : ItemWithNodes(parent)
{
    setEntity(new RectEntity);
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    setNodeLayout(layout ? layout : new NodeRectLayout);
    nodeLayout()->createNodes(nodeFlags);
    setNodesVisible(false);
    RectItemWithNodes::setRect(QRectF(0, 0, size.width(), size.height()), true);
}

RectEntity *RectItemWithNodes::frameEntity() const { return static_cast<RectEntity *>(entity()); }

QRectF RectItemWithNodes::rect() const { return entity()->rect().translated(pos()); }

void RectItemWithNodes::setRect(const QRectF &rect, bool moveItemTo)
{
    prepareGeometryChange();
    // With moveItemTo the frame starts at the local origin: a 30 x 40 rectangle at (10, 20) gets
    // the corners (0, 0) and (30, 40). Otherwise its offset from the present pos() goes into the
    // corners.
    const QPointF origin = moveItemTo ? rect.topLeft() : pos();
    entity()->setPolygon(QPolygonF(QVector<QPointF>{rect.topLeft() - origin, rect.bottomRight() - origin}));
    ItemWithNodes::setRect(rect, moveItemTo);
}

} // namespace Orlune
