/*
 * Keeps the state that table cells share, their size, grid position, borders and selection; the
 * setters here store a value and request a repaint.
 */
#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"

namespace Orlune {

AbstractTableItem::AbstractTableItem(int row, int column, double width, double height, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_width(width), m_height(height), m_row(row), m_column(column)
{
}

void AbstractTableItem::setBorderVisible(TableEdge edge, bool visible)
{
    m_borders[edge].visible = visible;
    update();
}

void AbstractTableItem::setBordersLook(const QColor &colour, bool highlighted)
{
    // Visibility is left alone, so a hidden edge stays hidden.
    for (TableBorder &border : m_borders) {
        border.colour = colour;
        border.highlighted = highlighted;
    }
    update();
}

void AbstractTableItem::setCellSelected(bool selected)
{
    m_cellSelected = selected;
    update();
}

} // namespace Orlune
