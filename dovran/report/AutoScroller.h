#pragma once

#include <QObject>
#include <QPointer>

class QAbstractSlider;
class QTimer;

namespace Orlune {

// Scrolls a scroll bar in steps of 50 units every 100 ms while a drag hovers in a view's edge
// zone. The views' drag handlers set the direction and start or stop it; a step that would pass
// an end of the bar is not made. GUI thread only.
class AutoScroller : public QObject
{
    Q_OBJECT
public:
    enum Direction { Down = 1, Up = 2 };
    static constexpr int kStep = 50;
    static constexpr int kIntervalMs = 100;
    // Height of the edge zones at the top and the bottom of a view, in view pixels.
    static constexpr int kEdgeZone = 30;

    // bar may be null: then the scroller never moves anything.
    AutoScroller(QAbstractSlider *bar, QObject *parent);

    void setDirection(int direction) { m_direction = direction; }
    int direction() const { return m_direction; }
    QTimer *timer() const { return m_timer; }
    // Sets the direction from a drag position y in a view of the given height and starts the
    // timer inside an edge zone, stops it outside them.
    void followDrag(int y, int viewHeight);
    void stop();

public slots:
    void onScrollTimeOut();

private:
    QPointer<QAbstractSlider> m_bar;
    QTimer *m_timer;
    int m_direction = Down;
};

} // namespace Orlune
