/*
 * Adds delayed resize notices, a right-button filter and a pixel measure to a Qt scene.
 */
#include "dovran/svc/model/graphicsItem/GraphicsScene.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QTimer>

namespace Orlune {

GraphicsScene::GraphicsScene(QObject *parent) : QGraphicsScene(parent) { setItemIndexMethod(NoIndex); }

bool GraphicsScene::eventFilter(QObject *watched, QEvent *event)
{
    // The zero timer lets the view finish its resize first; with this as context, a destroyed
    // scene gets no call.
    if (watched && watched == m_watchedView && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this]() { viewResized(); });
    return QGraphicsScene::eventFilter(watched, event);
}

void GraphicsScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::RightButton)
        return;
    QGraphicsScene::mousePressEvent(event);
}

double GraphicsScene::viewPixelLength(const QGraphicsView *view)
{
    if (!view)
        return 1.0;
    // At a zoom of 2 this gives 0.5; subtracting the mapped origin cancels any translation.
    const QTransform inverse = view->transform().inverted();
    return inverse.map(QPointF(1, 0)).x() - inverse.map(QPointF(0, 0)).x();
}

} // namespace Orlune
