/*
 * Draws the visible edges of a table cell with lines whose width stays the same on screen at any
 * zoom.
 */
#include "dovran/svc/model/graphicsItem/TableBorders.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace Orlune {

// The length of one screen pixel in the painter's units: at a horizontal scale of 2 it is 0.5. A
// scale of zero or one that is not finite gives 1, which avoids a division by zero.
double screenPixelLength(const QPainter *painter)
{
    const double scale = painter->worldTransform().m11();
    return std::isfinite(scale) && std::abs(scale) > 1e-12 ? 1.0 / std::abs(scale) : 1.0;
}

void paintTableBorders(QPainter *painter, const QRectF &rect, const TableBorders &borders)
{
    const double pixel = screenPixelLength(painter);
    const std::array<std::pair<TableEdge, QLineF>, 4> lines = {{
        {TopEdge, QLineF(rect.topLeft(), rect.topRight())},
        {BottomEdge, QLineF(rect.bottomLeft(), rect.bottomRight())},
        {RightEdge, QLineF(rect.topRight(), rect.bottomRight())},
        {LeftEdge, QLineF(rect.topLeft(), rect.bottomLeft())},
    }};
    painter->save();
    for (const auto &line : lines) {
        const TableBorder &border = borders[line.first];
        if (!border.visible)
            continue;
        // A highlighted edge is two screen pixels wide, others one. The square cap extends each
        // line by half its width, which fills the corners where two edges meet.
        painter->setPen(QPen(QBrush(border.colour), (border.highlighted ? 2 : 1) * pixel, Qt::SolidLine,
                             Qt::SquareCap, Qt::BevelJoin));
        painter->drawLine(line.second);
    }
    painter->restore();
}

} // namespace Orlune
