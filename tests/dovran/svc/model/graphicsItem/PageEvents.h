#pragma once

#include <QPoint>
#include <QPointF>

class QGraphicsItem;
class QGraphicsScene;
class QGraphicsView;

namespace reporttest {

// Synthesized input for the page tests, delivered through the scene as Qt delivers it.

// A left click at a scene position through the view's viewport (the view must show the position).
void clickAt(QGraphicsView *view, const QPointF &scenePos, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A mouse press with the given buttons sent to the scene.
void pressScene(QGraphicsScene *scene, const QPointF &scenePos, Qt::MouseButton button, Qt::MouseButtons buttons);
// Enter, two moves (a real drag sends many) and the drop of an in-process drag of item at scenePos,
// pressed at hotSpot of the item; with drop false the drag leaves instead. Answers whether the drop
// target accepted the moves.
bool dragItemTo(QGraphicsScene *scene, QGraphicsItem *item, const QPointF &scenePos, bool drop = true,
                const QPoint &hotSpot = QPoint());
// A key press and release delivered to the scene's focus item.
void pressKey(QGraphicsScene *scene, int key);
// Makes the scene active so that its focus item receives key events.
void activate(QGraphicsScene *scene);
// Scrolls view so that scenePos is visible.
void reveal(QGraphicsView *view, const QPointF &scenePos);

} // namespace reporttest
