/*
 * Builds a table's title and cells and keeps column widths, row heights and the owner's rectangle
 * in agreement. A cell that changes height calls back into syncRow, which levels its row, resizes
 * the owner and places the cells; the owner's setRect in turn comes back to fitToWidth or
 * relayoutCells. m_busy breaks that circle while several cells are being changed. build must run
 * before a title is set or widths are fitted, since those methods use m_title unchecked.
 */
#include "dovran/svc/model/graphicsItem/TableUnitItemPrivate.h"

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/TableGrid.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/TableUnitItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QColor>

namespace Orlune {

// At least one column, because widths are divided by m_columnCount.
TableUnitItemPrivate::TableUnitItemPrivate(TableUnitItem *owner, int columnCount)
    : m_owner(owner), m_columnCount(qBound(1, columnCount, kMaxTableColumns))
{
}

TableUnitItemPrivate::~TableUnitItemPrivate() = default;

QRectF TableUnitItemPrivate::tableRect() const { return m_owner->contentEntity()->rect(); }

void TableUnitItemPrivate::setTableHeight(double height)
{
    const QRectF table = m_owner->rect();
    m_owner->setRect(QRectF(table.topLeft(), QSizeF(table.width(), height)), true);
}

void TableUnitItemPrivate::setTableHeightToGrid()
{
    const double height = totalHeight();
    if (qAbs(m_owner->rect().height() - height) > 1e-8)
        setTableHeight(height);
}

TableTextCellItem *TableUnitItemPrivate::newCell(int row, int column, double width, double height)
{
    auto *cell = new TableTextCellItem(row, column, this, m_owner);
    cell->setWidth(width);
    // The cell is not in m_rows yet, so syncRow finds nothing at its place and the table is not
    // resized for each new cell.
    cell->setHeight(height);
    if (column == 0)
        cell->setBorderVisible(LeftEdge, false);
    if (column == m_columnCount - 1)
        cell->setBorderVisible(RightEdge, false);
    return cell;
}

void TableUnitItemPrivate::build()
{
    m_busy = true;
    const QRectF table = tableRect();
    if (!m_title) {
        // The title sits at (-1, -1), outside the grid: syncRow ignores it, and rowHeightFor
        // recognises it by these indices.
        m_title = new TableTextCellItem(-1, -1, this, m_owner);
        m_title->setWidth(table.width());
        QFont bold = m_title->font();
        bold.setWeight(QFont::Bold);
        m_title->setFont(bold);
        m_title->setHeight(kRowHeight);
    }
    const int rows = 1;
    QList<TableTextCellItem *> row;
    for (int column = 0; column < m_columnCount; ++column)
        row.append(newCell(0, column, table.width() / m_columnCount, (table.height() - m_title->height()) / rows));
    m_rows.append(row);
    relayoutCells();
    m_busy = false;
}

TableTextCellItem *TableUnitItemPrivate::cell(int row, int column) const { return gridCell(m_rows, row, column); }

double TableUnitItemPrivate::columnWidth(int column) const
{
    if (m_rows.isEmpty() || column < 0 || column >= m_rows.first().size())
        return tableRect().width() / m_columnCount;
    return m_rows.first()[column]->width();
}

void TableUnitItemPrivate::appendRow()
{
    const int index = m_rows.size();
    QList<TableTextCellItem *> row;
    for (int column = 0; column < m_columnCount; ++column) {
        TableTextCellItem *cell = newCell(index, column, columnWidth(column), kRowHeight);
        cell->setHAlignment(m_owner->hAlignment());
        row.append(cell);
    }
    // In the list before the table grows, so that the layout started by setRect places the new row
    // too.
    m_rows.append(row);
    setTableHeight(m_owner->rect().height() + kRowHeight);
    // Rows go under the last row, also when the table's unit snapping left room below it.
    relayoutCells();
}

void TableUnitItemPrivate::removeLastRow()
{
    if (m_rows.isEmpty())
        return;
    // takeLast removes the row from the list before its cells are deleted, so the layout started
    // by setTableHeight meets no dangling pointers.
    qDeleteAll(m_rows.takeLast());
    setTableHeight(m_owner->rect().height() - kRowHeight);
}

void TableUnitItemPrivate::setFirstRowMinimumHeight(double height)
{
    if (m_rows.isEmpty())
        return;
    // The first cell that grows takes the row with it through syncRow; the loop goes on so that
    // each cell stores the minimum. A lower minimum does not shrink the row.
    for (TableTextCellItem *cell : m_rows.first())
        cell->setMinimumHeight(height);
}

void TableUnitItemPrivate::setFirstRowHeight(double height)
{
    if (m_rows.isEmpty())
        return;
    for (TableTextCellItem *cell : m_rows.first())
        cell->setHeight(height);
    relayoutCells();
}

void TableUnitItemPrivate::setTitle(const QString &text)
{
    // Read first, as setText may change the height of a wrapped cell. A title growing from 40 to
    // 52 makes the table 12 taller, which keeps any spare room below the rows.
    const double oldHeight = m_title->height();
    m_title->setText(text);
    const double height = m_title->contentRect().height();
    if (qAbs(height - oldHeight) <= 1e-8)
        return;
    m_title->setHeight(height);
    relayoutCells();
    if (isTitleVisible())
        setTableHeight(m_owner->rect().height() + height - oldHeight);
}

QString TableUnitItemPrivate::title() const { return m_title->shownText(); }

bool TableUnitItemPrivate::isTitleVisible() const { return m_title->isVisible(); }

void TableUnitItemPrivate::hideTitle()
{
    // A second call would subtract the title's height again; a hidden title keeps its height.
    if (!isTitleVisible())
        return;
    m_title->hide();
    relayoutCells();
    setTableHeight(m_owner->rect().height() - m_title->height());
}

void TableUnitItemPrivate::fitToWidth()
{
    const double width = tableRect().width();
    m_title->setWidth(width);
    // Columns change by the same amount, so their differences stay: widths 50, 100 and 150 in a
    // frame of 360 each gain 20 and become 70, 120 and 170.
    const double share = (width - totalWidth()) / m_columnCount;
    // Without m_busy a cell changing height could resize the owner while the first row is only
    // partly widened, and setRect would start fitToWidth again.
    m_busy = true;
    for (const QList<TableTextCellItem *> &row : m_rows) {
        for (TableTextCellItem *cell : row)
            cell->setWidth(cell->width() + share);
        double height = 0;
        for (TableTextCellItem *cell : row)
            height = qMax(height, cell->contentRect().height());
        for (TableTextCellItem *cell : row)
            cell->setHeight(height);
    }
    m_busy = false;
    // Runs once the widths match the frame, so the setRect it may cause normally just places the
    // cells.
    setTableHeightToGrid();
    relayoutCells();
}

double TableUnitItemPrivate::rowHeightFor(int row, int column, double height) const
{
    // A cell still being made is not found and gets the height as asked.
    const TableTextCellItem *asking = row == -1 && column == -1 ? m_title : cell(row, column);
    return asking ? qMax(height, asking->minimumHeight()) : height;
}

void TableUnitItemPrivate::syncRow(int row, int column)
{
    const TableTextCellItem *given = cell(row, column);
    if (m_busy || !given)
        return;
    // Each setHeight below calls syncRow again, and m_busy ends those calls at once.
    m_busy = true;
    for (TableTextCellItem *other : m_rows[row]) {
        if (qAbs(other->height() - given->height()) > 1e-6)
            other->setHeight(given->height());
    }
    m_busy = false;
    setTableHeightToGrid();
    // Later rows follow a row that grew or shrank.
    relayoutCells();
}

void TableUnitItemPrivate::relayoutCells()
{
    gridPlaceCells(m_rows, m_title, m_title && isTitleVisible(), tableRect().topLeft());
}

double TableUnitItemPrivate::totalHeight() const { return gridTotalHeight(m_rows, m_title, m_title && isTitleVisible()); }

double TableUnitItemPrivate::totalWidth() const { return gridTotalWidth(m_rows); }

void TableUnitItemPrivate::setCellProperty(int row, int column, const QVariant &value, int role)
{
    TableTextCellItem *target = cell(row, column);
    if (!target)
        return;
    switch (role) {
    case UnitTextRole: target->setText(value.toString()); break;
    case UnitColourRole: target->setTextColour(value.canConvert<QColor>() ? value.value<QColor>() : QColor()); break;
    case UnitAlignmentRole: target->setHAlignment(value.toInt()); break;
    case UnitSelectableRole: target->setSelectable(value.toBool()); break;
    case UnitWordWrapRole: target->setWordWrap(value.toBool()); break;
    // UnitFullTextRole and UnitPaintedRectRole end here: they can be read but not set.
    default: break;
    }
}

QVariant TableUnitItemPrivate::cellProperty(int row, int column, int role) const
{
    const TableTextCellItem *target = cell(row, column);
    if (!target)
        return QVariant();
    switch (role) {
    case UnitTextRole: return target->shownText();
    case UnitColourRole: return target->textColour();
    case UnitPaintedRectRole: return target->paintedRect();
    case UnitAlignmentRole: return target->hAlignment();
    case UnitFullTextRole: return target->text();
    default: return QVariant();
    }
}

void TableUnitItemPrivate::setAlignmentAll(int alignment) { gridSetAlignment(m_rows, m_title, alignment); }

void TableUnitItemPrivate::clearCellSelection()
{
    for (const QList<TableTextCellItem *> &row : m_rows) {
        for (TableTextCellItem *cell : row) {
            if (!cell->isSelectable())
                continue;
            cell->setCellSelected(false);
            cell->setZValue(0);
        }
    }
}

void TableUnitItemPrivate::refreshOwner()
{
    // The cast picks the observer's update among the owner's overloads, and nullptr names no
    // changed cell.
    static_cast<IObserver<RadiometricCellItem> *>(m_owner)->update(nullptr);
}

} // namespace Orlune
