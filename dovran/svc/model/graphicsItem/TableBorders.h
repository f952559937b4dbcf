#pragma once

#include <QColor>
#include <QRectF>
#include <array>

class QPainter;

namespace Orlune {

// One edge line of a table or of a table cell.
struct TableBorder
{
    bool visible = true;
    bool highlighted = false;
    QColor colour = QColor(0, 0, 0, 255);
};

enum TableEdge : int { TopEdge = 0, BottomEdge = 1, LeftEdge = 2, RightEdge = 3 };

// The four edges in the order top, bottom, left, right.
using TableBorders = std::array<TableBorder, 4>;

// Draws the visible edges of rect in the order top, bottom, right, left with solid square-capped
// lines 1 screen pixel wide (2 when highlighted) at any zoom of the painter.
void paintTableBorders(QPainter *painter, const QRectF &rect, const TableBorders &borders);

// The painter's length of one screen pixel along x (1 when the painter does not scale).
double screenPixelLength(const QPainter *painter);

} // namespace Orlune
