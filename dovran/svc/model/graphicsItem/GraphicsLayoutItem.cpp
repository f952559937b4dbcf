/*
 * Starts a drag in three steps: it fills the payload from the press position and the item's
 * corner, renders the item's part of the scene as the drag picture, and runs the drag. Payload
 * positions are in scene units, while the picture and its hot spot are in view pixels.
 */
#include "dovran/svc/model/graphicsItem/GraphicsLayoutItem.h"

#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include <QDrag>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

namespace Orlune {

void GraphicsLayoutItem::setDragging(bool dragging)
{
    m_dragging = dragging;
    if (QGraphicsItem *item = graphicsItem())
        item->update();
}

bool GraphicsLayoutItem::startDrag(QGraphicsSceneMouseEvent *event, QMimeData *mime)
{
    QGraphicsItem *item = graphicsItem();
    if (!item || !item->scene() || !event)
        return false;
    const QRectF itemRect = dragRect();
    // dragRect is in the parent's coordinates, so the parent maps the corner; without a parent
    // these already are scene coordinates.
    const QPointF corner = item->parentItem() ? item->parentItem()->mapToScene(itemRect.topLeft()) : itemRect.topLeft();
    const QPointF press = event->buttonDownScenePos(Qt::LeftButton);
    GrahphicsItemMimeStruct payload;
    payload.itemAddress = reinterpret_cast<quintptr>(item);
    payload.hotSpot = (press - corner).toPoint();
    payload.pressScenePos = press;
    QWidget *widget = event->widget();
    if (!widget)
        return false;
    if (!mime)
        mime = new QMimeData;
    mime->setData(kGraphicItemMimeType, payload.toBytes());

    auto *drag = new QDrag(widget);
    drag->setMimeData(mime);
    QTransform transform;
    // The event's widget is the view's viewport, hence its parent is asked. Otherwise the
    // transform stays the identity.
    if (auto *view = qobject_cast<QGraphicsView *>(widget->parentWidget()))
        transform = view->transform();
    const QRectF sceneArea(corner, itemRect.size());
    const QSize pictureSize = transform.mapRect(QRectF(QPointF(), itemRect.size())).size().toSize();
    if (!pictureSize.isEmpty()) {
        QPixmap picture(pictureSize);
        picture.fill(QColor(255, 255, 255, 120));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // SourceIn multiplies what is drawn by the alpha already in the picture, so the fill's 120
        // of 255 makes the rendering about 47% opaque.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        item->scene()->update(sceneArea);
        item->scene()->render(&painter, QRectF(picture.rect()), sceneArea, Qt::KeepAspectRatio);
        painter.end();
        drag->setPixmap(picture);
    }
    // At a zoom of 2 a hot spot of (10, 5) in the scene becomes (20, 10) in the picture.
    drag->setHotSpot(transform.map(QPointF(payload.hotSpot)).toPoint());
    // Set only after the picture is rendered, which thus shows the item in its undragged state.
    setDragging(true);
    drag->exec(Qt::MoveAction);
    setDragging(false);
    return true;
}

} // namespace Orlune
