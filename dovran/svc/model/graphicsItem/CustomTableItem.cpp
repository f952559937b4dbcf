/*
 * Presents a grid of editable cells as one item of the report and forwards the public operations
 * to it. The item holds the rectangle and the grid holds the cells, so the two call each other:
 * setRect takes a new rectangle, fitToNewWidth compares its width with that of the columns and has
 * the grid share out the difference, and the grid resizes the item when its rows need another
 * height. A nested resize at an unchanged width finds nothing to share, which ends the exchange.
 */
#include "dovran/svc/model/graphicsItem/CustomTableItem.h"

#include "dovran/report/writer/TableContentGenerator.h"
#include "dovran/svc/model/graphicsItem/CustomCellItem.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

#include <QGraphicsSceneMouseEvent>

namespace Orlune {

CustomTableItem::CustomTableItem(int columnCount, int nodeSet)
    : ReportCellItem(32, 2, nodeSet, new TableAreaEntity),
      m_grid(std::make_unique<CustomTableItemPrivate>(this, columnCount))
{
    setContentGenerator(new TableContentGenerator);
    // Building waits for the constructor body because new cells read hAlignment(), and
    // m_hAlignment is declared, and so initialised, after m_grid.
    m_grid->build();
}

CustomTableItem::~CustomTableItem() = default;

TableAreaEntity *CustomTableItem::tableEntity() const { return static_cast<TableAreaEntity *>(contentEntity()); }

void CustomTableItem::setRect(const QRectF &rect, bool moveItemTo)
{
    const QPointF corner = contentEntity()->rect().topLeft();
    ReportCellItem::setRect(rect, moveItemTo);
    // Off a layout nothing else moves the frame of the grid.
    contentEntity()->setRectCorners(this->rect().translated(-pos()));
    // Sharing out a width already re-lays the cells, so relayoutCells is called only when the
    // corner moved at an unchanged width; a change of height alone leaves the cells in place.
    if (m_grid && !fitToNewWidth() && contentEntity()->rect().topLeft() != corner)
        m_grid->relayoutCells();
}

bool CustomTableItem::fitToNewWidth()
{
    if (qAbs(contentEntity()->rect().width() - m_grid->totalWidth()) <= 1e-8)
        return false;
    m_grid->fitToWidth();
    return true;
}

void CustomTableItem::onCellSizeChanged() { fitToNewWidth(); }

QVariant CustomTableItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedHasChanged && !value.toBool()) {
        m_grid->clearCellSelection();
    } else if (change == ItemPositionHasChanged && !fitToNewWidth()) {
        m_grid->relayoutCells();
    }
    return ReportCellItem::itemChange(change, value);
}

void CustomTableItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (isSelectedOrChildSelected())
        m_grid->startEditingAt(event->pos());
    ReportCellItem::mouseDoubleClickEvent(event);
}

void CustomTableItem::setRowCount(int count)
{
    // appendRow does nothing at kMaxTableRows, so without this bound a larger count would keep the
    // first loop running for ever.
    count = qBound(1, count, kMaxTableRows);
    while (m_grid->rowCount() < count)
        m_grid->appendRow();
    while (m_grid->rowCount() > count)
        m_grid->removeLastRow();
}

void CustomTableItem::setColumnCount(int count)
{
    count = qBound(1, count, kMaxTableColumns);
    while (m_grid->columnCount() < count)
        m_grid->appendColumn();
    while (m_grid->columnCount() > count)
        m_grid->removeLastColumn();
}

void CustomTableItem::appendRows(int count)
{
    for (int i = 0; i < count; ++i)
        m_grid->appendRow();
}

void CustomTableItem::removeRows(int count)
{
    for (int i = 0; i < count; ++i)
        m_grid->removeLastRow();
}

double CustomTableItem::columnWidth(int column) const
{
    // The grid answers a column outside its cells with a share of the table's width, so the range
    // is tested here to give 0.
    return column >= 0 && column < columnCount() ? m_grid->columnWidth(column) : 0.0;
}

void CustomTableItem::setTitle(const QString &title) { m_grid->titleCell()->setText(title); }

QString CustomTableItem::title() const { return m_grid->titleCell()->text(); }

int CustomTableItem::titleAlignment() const { return m_grid->titleCell()->hAlignment(); }

void CustomTableItem::setCellProperty(int row, int column, const QVariant &value, int role)
{
    m_grid->setCellProperty(row, column, value, role);
}

QVariant CustomTableItem::cellProperty(int row, int column, int role) const
{
    return m_grid->cellProperty(row, column, role);
}

void CustomTableItem::setAlignmentAll(int alignment)
{
    m_hAlignment = alignment;
    m_grid->setAlignmentAll(alignment);
}

} // namespace Orlune
