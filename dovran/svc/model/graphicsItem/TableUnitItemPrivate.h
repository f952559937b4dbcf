#pragma once

#include <QList>
#include <QRectF>
#include <QVariant>

namespace Orlune {

class TableTextCellItem;
class TableUnitItem;

// The roles of TableUnitItem::cellProperty and TableUnitItemPrivate::setCellProperty.
enum TableUnitCellRole : int {
    UnitTextRole = 0,       // set: full text; read: shown text
    UnitColourRole = 1,     // text colour
    UnitPaintedRectRole = 2, // read only: the last drawn text rectangle
    UnitAlignmentRole = 4,  // horizontal alignment flags
    UnitSelectableRole = 5, // set only
    UnitWordWrapRole = 6,   // set only
    UnitFullTextRole = 7,   // read only
};

// The grid of a unit table: a bold title cell over rows of text cells, all children of the table.
// Rows are appended 58 pixels high; a row's cells share one height; the table's height follows the
// rows. GUI thread only.
class TableUnitItemPrivate
{
public:
    static constexpr double kRowHeight = 58.0;

    TableUnitItemPrivate(TableUnitItem *owner, int columnCount);
    ~TableUnitItemPrivate();

    // Makes the title and the first row over the table's current rectangle.
    void build();
    void appendRow();
    // Deletes the last row and shrinks the table by one row height; nothing without rows.
    void removeLastRow();
    void setFirstRowMinimumHeight(double height);
    void setFirstRowHeight(double height);
    double columnWidth(int column) const;
    void setTitle(const QString &text);
    QString title() const;
    TableTextCellItem *titleCell() const { return m_title; }
    bool isTitleVisible() const;
    void hideTitle();
    // After the table's width changed: columns share the difference, rows fit their content.
    void fitToWidth();
    // The height a cell of row may take when asked for height.
    double rowHeightFor(int row, int column, double height) const;
    // Gives the whole row the height of cell (row, column) and the table the grid's height.
    void syncRow(int row, int column);
    // Places the title and every cell at its place in the table, heights unchanged.
    void relayoutCells();
    double totalHeight() const;
    double totalWidth() const;
    void setCellProperty(int row, int column, const QVariant &value, int role);
    QVariant cellProperty(int row, int column, int role) const;
    void setAlignmentAll(int alignment);
    void clearCellSelection();
    // The table's observer refresh, as a press on a selectable cell asks for.
    void refreshOwner();

    int rowCount() const { return m_rows.size(); }
    int columnCount() const { return m_columnCount; }
    TableTextCellItem *cell(int row, int column) const;

private:
    TableTextCellItem *newCell(int row, int column, double width, double height);
    void setTableHeight(double height);
    void setTableHeightToGrid();
    QRectF tableRect() const;

    QList<QList<TableTextCellItem *>> m_rows;
    TableTextCellItem *m_title = nullptr;
    TableUnitItem *m_owner;
    int m_columnCount;
    bool m_busy = false;
};

} // namespace Orlune
