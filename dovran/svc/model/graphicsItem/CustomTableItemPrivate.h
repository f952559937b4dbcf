#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVariant>

namespace Orlune {

class CustomCellItem;
class CustomTableItem;

// The roles of CustomTableItem::setCellProperty and cellProperty.
enum CellPropertyRole : int {
    CellTextRole = 0,            // the editor's plain text (QString)
    CellColourRole = 1,          // QColor; other types converted, else an invalid colour
    CellAlignmentRole = 4,       // horizontal alignment flags (int)
    CellSelectableRole = 5,      // bool, set only
    CellBindingKindRole = 8,     // CellBindingKind (int)
    CellRadioPropertyRole = 9,   // measurement-cell property index (int)
    CellDocumentPropertyRole = 10, // document property id (QString)
};

// The grid of a custom table: an editable title over rows of editable cells, all children of the
// table. Rows take the height their editors' documents need; the table's height follows the rows
// and its width is shared by the columns, equally or in the proportions given them. GUI thread only.
class CustomTableItemPrivate
{
public:
    static constexpr double kRowHeight = 58.0;

    CustomTableItemPrivate(CustomTableItem *owner, int columnCount);

    void build();
    void appendRow();
    void removeLastRow();
    // Within the room the table's line leaves (or its maximum width off a line); columns are
    // squeezed to equal widths when the line is full.
    void appendColumn();
    void removeLastColumn();
    // Gives the columns the table's width in the proportions of shares, one positive share per
    // column (anything else changes nothing). A new width of the table keeps the proportions; a
    // column added or removed ends them.
    void setColumnShares(const QList<double> &shares);
    double columnWidth(int column) const;
    // The first cell's height of row; the title's for -1.
    double rowHeight(int row) const;
    // The tallest editor document of row; the title's for -1; 0 for a row without cells.
    double contentHeight(int row) const;
    // From an editor: the row takes height unless another of its cells needs more room.
    void setRowHeight(int row, double height);
    void syncRow(int row, int column);
    void fitToWidth();
    void relayoutCells();
    void setTitleVisible(bool visible);
    bool isTitleVisible() const;
    double totalHeight() const;
    double totalWidth() const;
    // The table's height becomes the grid's when they differ by more than 1e-8.
    void fitTableHeight();
    void setCellProperty(int row, int column, const QVariant &value, int role);
    QVariant cellProperty(int row, int column, int role) const;
    void setAlignmentAll(int alignment);
    // point in table coordinates: the title and the cells under it start editing.
    void startEditingAt(const QPointF &point);
    void clearCellSelection();

    int rowCount() const { return m_rows.size(); }
    int columnCount() const { return m_columnCount; }
    CustomCellItem *cell(int row, int column) const;
    CustomCellItem *titleCell() const { return m_title; }
    CustomTableItem *owner() const { return m_owner; }

private:
    CustomCellItem *newCell(int row, int column, double width, double height);
    void placeCells();
    void setTableWidth(double width);
    void setTableHeight(double height);
    QRectF tableRect() const;
    // The widths in pixels of the other cells of the table's line, 0 off a line.
    double otherCellsWidth() const;
    // The part of the table's width that column takes.
    double shareOf(int column) const;

    QList<QList<CustomCellItem *>> m_rows;
    CustomCellItem *m_title = nullptr;
    CustomTableItem *m_owner;
    int m_columnCount;
    // Proportions of the columns' widths, one per column; empty: equal columns.
    QList<double> m_columnShares;
    bool m_busy = false;
};

} // namespace Orlune
