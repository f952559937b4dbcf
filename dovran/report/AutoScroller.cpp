/*
 * Turns drag positions into a direction and a running timer, whose ticks move the bar until stop
 * is called.
 */
#include "dovran/report/AutoScroller.h"

#include <QAbstractSlider>
#include <QTimer>

namespace Orlune {

AutoScroller::AutoScroller(QAbstractSlider *bar, QObject *parent) : QObject(parent), m_bar(bar), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &AutoScroller::onScrollTimeOut);
}

void AutoScroller::followDrag(int y, int viewHeight)
{
    if (y <= kEdgeZone || y >= viewHeight - kEdgeZone) {
        m_direction = y <= kEdgeZone ? Up : Down;
        // Restarting a running timer would put off its tick, and quick drag moves would then
        // prevent scrolling.
        if (!m_timer->isActive())
            m_timer->start(kIntervalMs);
    } else {
        stop();
    }
}

void AutoScroller::stop()
{
    if (m_timer->isActive())
        m_timer->stop();
}

void AutoScroller::onScrollTimeOut()
{
    if (!m_bar || (m_direction != Down && m_direction != Up))
        return;
    const int value = m_bar->value();
    const int next = value + (m_direction == Down ? kStep : -kStep);
    const auto inRange = [this](int v) { return v >= m_bar->minimum() && v <= m_bar->maximum(); };
    // From 100 with a maximum of 120, the step to 150 is skipped and the bar stays at 100.
    if (inRange(value) && inRange(next))
        m_bar->setValue(next);
}

} // namespace Orlune
