#pragma once

#include <QGraphicsScene>
#include <QPointer>

class QGraphicsView;

namespace Orlune {

// A scene without an item index that ignores right-button presses (they leave the selection alone)
// and calls viewResized one event-loop turn after the watched view was resized. Install the scene
// as the watched view's event filter. GUI thread only.
class GraphicsScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit GraphicsScene(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Runs after the watched view was resized; empty here.
    virtual void viewResized() {}

    QObject *watchedView() const { return m_watchedView; }
    void setWatchedView(QObject *view) { m_watchedView = view; }

    // The scene length of one pixel of view (x direction); 1 without a view.
    static double viewPixelLength(const QGraphicsView *view);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointer<QObject> m_watchedView;
};

} // namespace Orlune
