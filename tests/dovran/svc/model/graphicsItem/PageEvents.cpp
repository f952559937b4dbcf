/*
 * Feeds synthetic mouse, drag and key input to a graphics scene. Clicks go through the view's
 * viewport, so the view maps them to scene coordinates, while the other input is built as events
 * and sent straight to the scene. Sends are synchronous, so handlers have run when a function
 * returns. Only scrolling and clicking also process pending events; after the other calls a test
 * must settle layout itself.
 */
#include "PageEvents.h"

#include "dovran/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>

namespace reporttest {

void reveal(QGraphicsView *view, const QPointF &scenePos)
{
    view->ensureVisible(QRectF(scenePos, QSizeF(1, 1)), 50, 50);
    QApplication::processEvents();
}

void clickAt(QGraphicsView *view, const QPointF &scenePos, Qt::KeyboardModifiers modifiers)
{
    reveal(view, scenePos);
    // The viewport point is worked out after the scroll, because mapFromScene depends on the
    // scroll position.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->mapFromScene(scenePos));
    QApplication::processEvents();
}

void pressScene(QGraphicsScene *scene, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(scenePos);
    press.setButtonDownScenePos(button, scenePos);
    press.setButton(button);
    press.setButtons(buttons);
    QApplication::sendEvent(scene, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(scenePos);
    release.setButton(button);
    // A release event lists the buttons still held, so the released one is masked out: left and
    // right pressed with left as the button leaves right.
    release.setButtons(buttons & ~button);
    QApplication::sendEvent(scene, &release);
}

bool dragItemTo(QGraphicsScene *scene, QGraphicsItem *item, const QPointF &scenePos, bool drop, const QPoint &hotSpot)
{
    Orlune::GrahphicsItemMimeStruct payload;
    // The item travels as a bare address, so it must stay alive until the last event has been
    // sent.
    payload.itemAddress = reinterpret_cast<quintptr>(item);
    payload.hotSpot = hotSpot;
    payload.pressScenePos = item->sceneBoundingRect().topLeft();
    QMimeData mime;
    mime.setData(Orlune::kGraphicItemMimeType, payload.toBytes());
    auto send = [&](QEvent::Type type) {
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(scenePos);
        event.setMimeData(&mime);
        event.setPossibleActions(Qt::MoveAction);
        event.setProposedAction(Qt::MoveAction);
        event.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(scene, &event);
        return event.isAccepted();
    };
    send(QEvent::GraphicsSceneDragEnter);
    send(QEvent::GraphicsSceneDragMove);
    // The answer comes from the second move; whether the drop itself was accepted is not reported.
    const bool accepted = send(QEvent::GraphicsSceneDragMove);
    send(drop ? QEvent::GraphicsSceneDrop : QEvent::GraphicsSceneDragLeave);
    return accepted;
}

void activate(QGraphicsScene *scene)
{
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(scene, &activation);
}

void pressKey(QGraphicsScene *scene, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(scene, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(scene, &release);
}

} // namespace reporttest
