/*
 * Draws the data sets in the order they were added, each line before its own symbols, so that
 * symbols cover their line and later sets cover earlier ones.
 */
#include "platform/chartkit/LineLayer.h"

#include "platform/chartkit/BaseChart.h"

#include <QPainter>

void LineLayer::paint(QPainter &painter, const BaseChart &chart, const Axis &x, const Axis &y) const
{
    for (const auto &set : m_dataSets) {
        const QPolygonF line = points(*set, x, y);
        const QPen pen = chart.pen(set->color(), m_lineWidth);
        if (pen.style() != Qt::NoPen) {
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(line);
        }
        paintSymbols(painter, *set, line);
    }
}
