/*
 * Creates the cells of the table and keeps their sizes and the table's rectangle in step. Widths
 * run from the table to the cells, through fitToWidth; heights run the other way, from the
 * editors' documents through relayoutCells and fitTableHeight to the owner. Added or removed rows
 * and columns are entered in m_rows and m_columnCount first, and only then is the table resized,
 * because the owner's setRect can call back into fitToWidth or relayoutCells. The first row's
 * cells stand for the column widths, and each row's first cell for its height.
 */
#include "dovran/svc/model/graphicsItem/CustomTableItemPrivate.h"

#include "dovran/svc/model/graphicsItem/AbstractTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/CustomTextItem.h"
#include "dovran/svc/model/graphicsItem/ReportLineItemObj.h"
#include "dovran/svc/model/graphicsItem/TableGrid.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/RectAreaEntity.h"

#include <QGraphicsWidget>
#include <QTextDocument>

#include <algorithm>
#include <numeric>

namespace Orlune {

CustomTableItemPrivate::CustomTableItemPrivate(CustomTableItem *owner, int columnCount)
    : m_owner(owner), m_columnCount(qBound(1, columnCount, kMaxTableColumns))
{
}

// The frame in the table's own coordinates, in which its child cells are placed; m_owner->rect()
// is the same frame before CustomTableItem::setRect translates it by -pos().
QRectF CustomTableItemPrivate::tableRect() const { return m_owner->contentEntity()->rect(); }

void CustomTableItemPrivate::setTableHeight(double height)
{
    const QRectF table = m_owner->rect();
    m_owner->setRect(QRectF(table.topLeft(), QSizeF(table.width(), height)), true);
}

void CustomTableItemPrivate::setTableWidth(double width)
{
    const QRectF table = m_owner->rect();
    m_owner->setRect(QRectF(table.topLeft(), QSizeF(width, table.height())), true);
}

void CustomTableItemPrivate::fitTableHeight()
{
    const double height = totalHeight();
    if (qAbs(m_owner->rect().height() - height) > 1e-8)
        setTableHeight(height);
}

CustomCellItem *CustomTableItemPrivate::newCell(int row, int column, double width, double height)
{
    auto *cell = new CustomCellItem(row, column, this, m_owner);
    cell->setWidth(width);
    cell->setHeight(height);
    cell->setHAlignment(m_owner->hAlignment());
    // Only vertical edges between columns are shown: of three columns the first has its right
    // edge, the second both and the third its left. m_columnCount has to include a new column by
    // now, or the wrong cell would count as the last.
    cell->setBorderVisible(LeftEdge, column != 0);
    cell->setBorderVisible(RightEdge, column != m_columnCount - 1);
    return cell;
}

void CustomTableItemPrivate::build()
{
    m_busy = true;
    const QRectF table = tableRect();
    // Row and column -1 mark the title. It comes first because the first row is given the height
    // that the title leaves of the table.
    m_title = new CustomCellItem(-1, -1, this, m_owner);
    m_title->setWidth(table.width());
    m_title->setTitleFont();
    m_title->setHeight(kRowHeight);
    QList<CustomCellItem *> row;
    for (int column = 0; column < m_columnCount; ++column)
        row.append(newCell(0, column, table.width() / m_columnCount, table.height() - m_title->height()));
    m_rows.append(row);
    relayoutCells();
    m_busy = false;
}

CustomCellItem *CustomTableItemPrivate::cell(int row, int column) const { return gridCell(m_rows, row, column); }

double CustomTableItemPrivate::shareOf(int column) const
{
    if (m_columnShares.size() != m_columnCount || column < 0 || column >= m_columnCount)
        return 1.0 / m_columnCount;
    // Shares need not add up to 1: with 1, 1 and 2 the third column gets 2 / 4, half the width.
    // setColumnShares admits only positive shares, so the sum is not 0.
    return m_columnShares[column] / std::accumulate(m_columnShares.cbegin(), m_columnShares.cend(), 0.0);
}

void CustomTableItemPrivate::setColumnShares(const QList<double> &shares)
{
    // The test is !(share > 0) so that NaN is refused along with 0 and negative shares.
    if (shares.size() != m_columnCount || std::any_of(shares.cbegin(), shares.cend(), [](double share) { return !(share > 0); }))
        return;
    m_columnShares = shares;
    fitToWidth();
}

double CustomTableItemPrivate::columnWidth(int column) const
{
    // Without rows there is no cell to measure, yet appendRow still needs a width for its new
    // cells.
    if (m_rows.isEmpty() || column < 0 || column >= m_rows.first().size())
        return tableRect().width() * shareOf(column);
    return m_rows.first()[column]->width();
}

double CustomTableItemPrivate::rowHeight(int row) const
{
    if (row == -1)
        return m_title->height();
    const CustomCellItem *first = cell(row, 0);
    return first ? first->height() : 0.0;
}

double CustomTableItemPrivate::contentHeight(int row) const
{
    if (row == -1)
        return m_title->editor()->document()->size().height();
    double height = 0;
    if (row >= 0 && row < m_rows.size())
        for (const CustomCellItem *cell : m_rows[row])
            height = qMax(height, cell->editor()->document()->size().height());
    return height;
}

void CustomTableItemPrivate::appendRow()
{
    if (m_rows.size() >= kMaxTableRows)
        return;
    const int index = m_rows.size();
    QList<CustomCellItem *> row;
    for (int column = 0; column < m_columnCount; ++column)
        row.append(newCell(index, column, columnWidth(column), kRowHeight));
    m_rows.append(row);
    setTableHeight(m_owner->rect().height() + kRowHeight);
    // The new row takes its editors' height and goes under the last row.
    relayoutCells();
}

void CustomTableItemPrivate::removeLastRow()
{
    if (m_rows.isEmpty())
        return;
    qDeleteAll(m_rows.takeLast());
    // A first estimate that fitTableHeight corrects: with a title of 58 and rows of 58 and 90, the
    // table goes from 206 to 148 and then to 116.
    setTableHeight(m_owner->rect().height() - kRowHeight);
    relayoutCells();
    fitTableHeight();
}

double CustomTableItemPrivate::otherCellsWidth() const
{
    QGraphicsItem *parent = m_owner->parentItem();
    if (!parent || parent->type() != ReportLineItemObjType || !parent->isWidget())
        return 0.0;
    auto *line = static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(parent));
    double width = 0;
    for (const ReportCellItem *other : line->cellItems())
        if (other != m_owner)
            width += other->unitSize().width() * ReportCellItem::kUnitWidth;
    return width;
}

void CustomTableItemPrivate::appendColumn()
{
    if (m_columnCount >= kMaxTableColumns)
        return;
    // Shares kept from the old count would make fitToWidth set equal widths, since shareOf falls
    // back to them when the sizes differ.
    m_columnShares.clear();
    const double first = m_rows.isEmpty() || m_rows.first().isEmpty() ? 0.0 : m_rows.first().first()->width();
    const double width = tableRect().width();
    const double others = otherCellsWidth();
    const double maximum = m_owner->maxUnits().width() * ReportCellItem::kUnitWidth;
    double newWidth = width + first;
    double columnWidth = first;
    // While there is room the new column is as wide as the first: a table of 300 with a first
    // column of 100 and a maximum of 500 grows to 400. With a maximum of 360 and no other cells on
    // the line it stops at 360, and four columns get 90 each.
    if (width + first + others - maximum > 1e-8) {
        newWidth = maximum - others;
        columnWidth = newWidth / (m_columnCount + 1);
        for (const QList<CustomCellItem *> &row : m_rows)
            for (CustomCellItem *cell : row)
                cell->setWidth(columnWidth);
    }
    ++m_columnCount;
    for (int index = 0; index < m_rows.size(); ++index) {
        QList<CustomCellItem *> &row = m_rows[index];
        const double height = row.isEmpty() ? kRowHeight : row.first()->height();
        if (!row.isEmpty())
            row.last()->setBorderVisible(RightEdge, true);
        CustomCellItem *cell = newCell(index, m_columnCount - 1, columnWidth, height);
        cell->setPos(tableRect().topRight());
        row.append(cell);
        cell->setHeight(contentHeight(index));
    }
    if (qAbs(newWidth - width) > 1e-8) {
        setTableWidth(newWidth);
        // The columns may already add up to the new width, in which case setRect shares out
        // nothing; this call still gives the title its new width.
        fitToWidth();
    }
    relayoutCells();
}

void CustomTableItemPrivate::removeLastColumn()
{
    if (m_rows.isEmpty() || m_columnCount <= 1)
        return;
    m_columnShares.clear();
    for (QList<CustomCellItem *> &row : m_rows) {
        delete row.takeLast();
        row.last()->setBorderVisible(RightEdge, false);
    }
    --m_columnCount;
    // The table gives up an average column, m_columnCount + 1 being the old count, and fitToWidth
    // spreads the rest: when columns of 80, 80, 80 and 160 lose the last, the table goes from 400
    // to 300 and the other three grow by 20 to 100.
    setTableWidth(tableRect().width() - tableRect().width() / (m_columnCount + 1));
    fitToWidth();
    relayoutCells();
}

void CustomTableItemPrivate::setRowHeight(int row, double height)
{
    if (row == -1) {
        m_title->setHeight(height);
        placeCells();
        return;
    }
    // A height too small for the row's tallest document is ignored: 58 is refused when a cell
    // needs 80.
    if (row < 0 || row >= m_rows.size() || contentHeight(row) - height > 1e-8)
        return;
    m_busy = true;
    for (CustomCellItem *cell : m_rows[row])
        cell->setHeight(height);
    m_busy = false;
    placeCells();
}

void CustomTableItemPrivate::syncRow(int row, int column)
{
    const CustomCellItem *given = cell(row, column);
    if (m_busy || !given)
        return;
    // While the row is being levelled, any nested syncRow call returns at once instead of starting
    // over with another cell's height.
    m_busy = true;
    for (CustomCellItem *other : m_rows[row])
        if (qAbs(other->height() - given->height()) > 1e-6)
            other->setHeight(given->height());
    m_busy = false;
    fitTableHeight();
    // The owner's setRect does not place the cells when only the height changes, so the rows below
    // are moved here.
    placeCells();
}

void CustomTableItemPrivate::fitToWidth()
{
    const double width = tableRect().width();
    m_title->setWidth(width);
    m_title->setHeight(contentHeight(-1));
    // Without shares each column gets the same amount, so differences in width stay: 100 and 60 in
    // a table of 200 become 120 and 80. With shares the widths are set anew even when the total
    // already fits.
    const double difference = width - totalWidth();
    if (qAbs(difference) > 1e-8 || !m_columnShares.isEmpty()) {
        for (const QList<CustomCellItem *> &row : m_rows)
            for (int column = 0; column < row.size(); ++column)
                row[column]->setWidth(m_columnShares.isEmpty() ? row[column]->width() + difference / m_columnCount
                                                               : width * shareOf(column));
        // Heights are read after the widths are set, as a text document's height depends on the
        // width it is laid out in. Only the first cell is set here; relayoutCells gives the height
        // to the rest of the row.
        for (int row = 0; row < m_rows.size(); ++row)
            if (!m_rows[row].isEmpty())
                m_rows[row].first()->setHeight(contentHeight(row));
    }
    fitTableHeight();
    relayoutCells();
}

void CustomTableItemPrivate::placeCells() { gridPlaceCells(m_rows, m_title, isTitleVisible(), tableRect().topLeft()); }

void CustomTableItemPrivate::relayoutCells()
{
    if (m_rows.isEmpty())
        return;
    for (int row = 0; row < m_rows.size(); ++row) {
        const double height = contentHeight(row);
        for (CustomCellItem *cell : m_rows[row])
            cell->setHeight(height);
    }
    placeCells();
}

void CustomTableItemPrivate::setTitleVisible(bool visible)
{
    if (isTitleVisible() == visible)
        return;
    m_title->setVisible(visible);
    relayoutCells();
    // The table gains or loses the title's height; re-laying the rows may already have refitted it.
    fitTableHeight();
}

// isVisibleTo(m_owner) disregards a hidden table or page, for which isVisible() would report the
// title as hidden too. m_title is null until build.
bool CustomTableItemPrivate::isTitleVisible() const { return m_title && m_title->isVisibleTo(m_owner); }

double CustomTableItemPrivate::totalHeight() const { return gridTotalHeight(m_rows, m_title, isTitleVisible()); }

double CustomTableItemPrivate::totalWidth() const { return gridTotalWidth(m_rows); }

void CustomTableItemPrivate::setCellProperty(int row, int column, const QVariant &value, int role)
{
    CustomCellItem *target = cell(row, column);
    if (!target)
        return;
    switch (role) {
    case CellTextRole: target->setText(value.toString()); break;
    case CellColourRole: target->setColour(value.canConvert<QColor>() ? value.value<QColor>() : QColor()); break;
    case CellAlignmentRole: target->setHAlignment(value.toInt()); break;
    case CellSelectableRole: target->setSelectable(value.toBool()); break;
    case CellBindingKindRole: target->setBindingKind(value.toInt()); break;
    case CellRadioPropertyRole: target->setRadioPropertyIndex(value.toInt()); break;
    case CellDocumentPropertyRole: target->setDocumentProperty(value.toString()); break;
    default: break;
    }
}

QVariant CustomTableItemPrivate::cellProperty(int row, int column, int role) const
{
    const CustomCellItem *target = cell(row, column);
    if (!target)
        return QVariant();
    switch (role) {
    case CellTextRole: return target->text();
    case CellColourRole: return target->colour();
    case CellAlignmentRole: return target->hAlignment();
    case CellBindingKindRole: return target->bindingKind();
    case CellRadioPropertyRole: return target->radioPropertyIndex();
    case CellDocumentPropertyRole: return target->documentProperty();
    default: return QVariant();
    }
}

void CustomTableItemPrivate::setAlignmentAll(int alignment) { gridSetAlignment(m_rows, m_title, alignment); }

void CustomTableItemPrivate::startEditingAt(const QPointF &point)
{
    // Cells are children of the table, so adding pos() brings their rectangles into the
    // coordinates of point. QRectF::contains includes the edges, so a point on a shared edge can
    // start both neighbours.
    auto hit = [&](const CustomCellItem *cell) { return cell->boundingRect().translated(cell->pos()).contains(point); };
    if (isTitleVisible() && hit(m_title))
        m_title->startEditing();
    for (const QList<CustomCellItem *> &row : m_rows)
        for (CustomCellItem *cell : row)
            if (hit(cell))
                cell->startEditing();
}

void CustomTableItemPrivate::clearCellSelection()
{
    auto clear = [](CustomCellItem *cell) {
        cell->setCellSelected(false);
        cell->setZValue(0);
    };
    // The title is cleared without the isSelectable test, by which other cells can keep their
    // selection and z value.
    clear(m_title);
    for (const QList<CustomCellItem *> &row : m_rows)
        for (CustomCellItem *cell : row)
            if (cell->isSelectable())
                clear(cell);
}

} // namespace Orlune
