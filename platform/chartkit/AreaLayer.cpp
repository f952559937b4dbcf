/*
 * Draws each data set as a filled polygon down or up to a base line, then the optional border and
 * the symbols, which therefore lie on top of the fill.
 */
#include "platform/chartkit/AreaLayer.h"

#include "platform/chartkit/Axis.h"
#include "platform/chartkit/BaseChart.h"

#include <QPainter>

#include <algorithm>

void AreaLayer::paint(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const
{
    const double low = std::min(y.getMinValue(), y.getMaxValue());
    const double high = std::max(y.getMinValue(), y.getMaxValue());
    // Zero is clamped to the axis range: a 20 to 100 axis fills to 20, a -5 to 5 axis to 0.
    const double base = y.coor(std::clamp(0.0, low, high));
    for (const auto &set : m_dataSets) {
        const QPolygonF outline = points(*set, x, y);
        if (outline.isEmpty())
            continue;
        QPolygonF area = outline;
        // The last x comes first, so the outline closes without crossing itself.
        area << QPointF(outline.back().x(), base) << QPointF(outline.front().x(), base);
        painter.setPen(Qt::NoPen);
        painter.setBrush(BaseChart::isVisible(set->color()) ? QBrush(BaseChart::toQColor(set->color())) : QBrush());
        painter.drawPolygon(area);
        if (m_borderColor) {
            painter.setPen(chart.pen(*m_borderColor));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(outline);
        }
        paintSymbols(painter, *set, outline);
    }
}
