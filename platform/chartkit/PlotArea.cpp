/*
 * Paints the plot rectangle in two steps: paintBackground lays down the fill, the bands and the
 * grid, and paintEdge draws the outline. Both axes must be laid out before paintBackground runs,
 * because bands and grid lines follow their ticks.
 */
#include "platform/chartkit/PlotArea.h"

#include "platform/chartkit/Axis.h"
#include "platform/chartkit/BaseChart.h"

#include <QPainter>

#include <algorithm>

PlotArea::PlotArea(int x, int y, int width, int height, int bgColor, int altBgColor, int edgeColor,
                   int hGridColor, int vGridColor)
    : m_rect(x, y, std::max(1, width), std::max(1, height)), m_bgColor(bgColor), m_altBgColor(altBgColor),
      m_edgeColor(edgeColor), m_hGridColor(hGridColor), m_vGridColor(vGridColor)
{
}

void PlotArea::paintBackground(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const
{
    if (BaseChart::isVisible(m_bgColor))
        painter.fillRect(m_rect, BaseChart::toQColor(m_bgColor));
    // Shades every second gap between y ticks: with five ticks, those from tick 0 to 1 and from 2
    // to 3.
    if (BaseChart::isVisible(m_altBgColor))
        for (std::size_t i = 1; i < y.m_ticks.size(); i += 2) {
            const double top = y.coor(y.m_ticks[i].value);
            const double bottom = y.coor(y.m_ticks[i - 1].value);
            painter.fillRect(QRectF(m_rect.left(), std::min(top, bottom), m_rect.width(), std::abs(bottom - top)),
                             BaseChart::toQColor(m_altBgColor));
        }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(chart.pen(m_hGridColor));
    for (const auto &tick : y.m_ticks) {
        const double p = y.coor(tick.value);
        // QRect::right() is left + width - 1, so the +1 takes the line to the true edge.
        painter.drawLine(QPointF(m_rect.left(), p), QPointF(m_rect.right() + 1, p));
    }
    painter.setPen(chart.pen(m_vGridColor));
    for (const auto &tick : x.m_ticks) {
        const double p = x.coor(tick.value);
        painter.drawLine(QPointF(p, m_rect.top()), QPointF(p, m_rect.bottom() + 1));
    }
}

void PlotArea::paintEdge(QPainter &painter, const BaseChart &chart) const
{
    const QPen edge = chart.pen(m_edgeColor);
    if (edge.style() == Qt::NoPen)
        return;
    painter.setPen(edge);
    painter.setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the size it is given, so the rectangle shrinks by one to
    // keep it inside the plot.
    painter.drawRect(m_rect.adjusted(0, 0, -1, -1));
}
