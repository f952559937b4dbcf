#pragma once

#include <QList>
#include <QPointF>

namespace Orlune {

// Geometry shared by the table grids: rows of equal length of cells (TableCellItem kinds) under a
// title cell that may be hidden. A row's height is its first cell's. GUI thread only.
template <class Cell>
using TableGridRows = QList<QList<Cell *>>;

// The cell at (row, column); null outside the grid.
template <class Cell>
Cell *gridCell(const TableGridRows<Cell> &rows, int row, int column)
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return nullptr;
    return rows[row][column];
}

// The first row's widths added up; 0 without rows.
template <class Cell>
double gridTotalWidth(const TableGridRows<Cell> &rows)
{
    double width = 0;
    if (!rows.isEmpty())
        for (const Cell *cell : rows.first())
            width += cell->width();
    return width;
}

// The rows' heights added up, with the title's while it is shown.
template <class Cell>
double gridTotalHeight(const TableGridRows<Cell> &rows, const Cell *title, bool titleShown)
{
    double height = title && titleShown ? title->height() : 0.0;
    for (const QList<Cell *> &row : rows)
        height += row.isEmpty() ? 0.0 : row.first()->height();
    return height;
}

// Puts the shown title at origin and every row directly under the one above, heights unchanged.
template <class Cell>
void gridPlaceCells(const TableGridRows<Cell> &rows, Cell *title, bool titleShown, QPointF origin)
{
    if (title && titleShown) {
        title->setPos(origin);
        origin.ry() += title->height();
    }
    double y = origin.y();
    for (const QList<Cell *> &row : rows) {
        double x = origin.x();
        for (Cell *cell : row) {
            cell->setPos(x, y);
            x += cell->width();
        }
        if (!row.isEmpty())
            y += row.first()->height();
    }
}

// Gives the title and every cell the horizontal alignment.
template <class Cell>
void gridSetAlignment(const TableGridRows<Cell> &rows, Cell *title, int alignment)
{
    title->setHAlignment(alignment);
    for (const QList<Cell *> &row : rows)
        for (Cell *cell : row)
            cell->setHAlignment(alignment);
}

} // namespace Orlune
