#pragma once

#include "dovran/svc/model/graphicsItem/TableBorders.h"

#include <QGraphicsItem>
#include <utility>

namespace Orlune {

// The most rows and columns a table takes from a template: a cell is at most 64 units (of 58 x 26
// pixels) each way, and a row or column is never narrower than one unit when made.
constexpr int kMaxTableRows = 64;
constexpr int kMaxTableColumns = 64;

// One cell of a table's grid, a child item of the table's report cell. It has no unit size, no
// handles and no persistence: its table stores what it shows. Lengths are scene pixels. Cells keep
// QGraphicsItem's default type; their table tells them apart. GUI thread only.
class AbstractTableItem : public QGraphicsItem
{
public:
    // row and column in the table's grid; a title cell is at (-1, -1).
    AbstractTableItem(int row, int column, double width, double height, QGraphicsItem *parent);

    virtual void setWidth(double width) = 0;
    virtual double width() const = 0;
    // A minimum above the current height raises the height first.
    virtual void setMinimumHeight(double height) = 0;
    virtual double minimumHeight() const = 0;
    virtual void setHeight(double height) = 0;
    virtual double height() const = 0;

    std::pair<int, int> cellIndex() const { return {m_row, m_column}; }
    int row() const { return m_row; }
    int column() const { return m_column; }

    const TableBorder &border(TableEdge edge) const { return m_borders[edge]; }
    void setBorderVisible(TableEdge edge, bool visible);
    // Gives all four edges colour and the highlight flag, then repaints.
    void setBordersLook(const QColor &colour, bool highlighted);

    // The selection frame is drawn around a selected cell; the tables set and clear the flag.
    bool cellSelected() const { return m_cellSelected; }
    void setCellSelected(bool selected);
    // Only a selectable cell reacts to hover and presses.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

protected:
    double m_width;
    double m_height;
    double m_minimumHeight = 0;
    TableBorders m_borders;

private:
    int m_row;
    int m_column;
    bool m_cellSelected = false;
    bool m_selectable = false;
};

} // namespace Orlune
