/*
 * Keeps the rectangle of a table item, its grid of cells and its saved form in step. A new
 * rectangle or position lands in fitOrRelayout, which stretches the columns or just places the
 * cells again; row and height changes in the grid come back through setRect. The saved form is a
 * record head in a stream or a table element in XML.
 */
#include "dovran/svc/model/graphicsItem/TableUnitItem.h"

#include "dovran/report/writer/TableContentGenerator.h"
#include "dovran/svc/model/graphicsItem/ReportXml.h"
#include "dovran/svc/model/graphicsItem/TableTextCellItem.h"
#include "dovran/svc/model/graphicsItem/TableXml.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/TableAreaEntity.h"

namespace Orlune {

TableUnitItem::TableUnitItem(int unitWidth, int columnCount, int nodeSet)
    : ReportCellItemWithLinkedPic(unitWidth, 2, nodeSet, new TableAreaEntity),
      m_grid(std::make_unique<TableUnitItemPrivate>(this, columnCount))
{
    setContentGenerator(new TableContentGenerator);
    m_grid->build();
}

TableUnitItem::~TableUnitItem() = default;

TableAreaEntity *TableUnitItem::tableEntity() const { return static_cast<TableAreaEntity *>(contentEntity()); }

void TableUnitItem::appendRows(int count)
{
    for (int i = 0; i < count; ++i)
        m_grid->appendRow();
}

void TableUnitItem::removeRows(int count)
{
    for (int i = 0; i < count; ++i)
        m_grid->removeLastRow();
}

void TableUnitItem::setRowCountTo(int count)
{
    // Zero or a negative count leaves one row, so the table is never emptied here.
    count = qBound(1, count, kMaxTableRows);
    while (m_grid->rowCount() < count)
        m_grid->appendRow();
    while (m_grid->rowCount() > count)
        m_grid->removeLastRow();
}

QString TableUnitItem::title() const { return m_grid->titleCell()->text(); }

// Sets the frame in item coordinates: a rectangle at (100, 50) with the item at the same place
// gives a frame at (0, 0). The refit may call setRect again with a new height; the columns then
// already fill the frame, so the nested call normally just places the cells.
void TableUnitItem::setRect(const QRectF &rect, bool moveItemTo)
{
    ReportCellItemWithLinkedPic::setRect(rect, moveItemTo);
    // Off a layout nothing else moves the frame of the grid.
    contentEntity()->setRectCorners(this->rect().translated(-pos()));
    if (m_grid)
        fitOrRelayout();
}

int TableUnitItem::titleAlignment() const { return m_grid->titleCell()->hAlignment(); }

bool TableUnitItem::isTitleVisible() const { return m_grid->isTitleVisible(); }

void TableUnitItem::setFirstRowHeight(double height)
{
    m_grid->setFirstRowHeight(height);
    const double total = m_grid->totalHeight();
    if (qAbs(rect().height() - total) > 1e-8)
        setRect(QRectF(rect().topLeft(), QSizeF(rect().width(), total)), true);
}

QVariant TableUnitItem::cellProperty(int row, int column, int role) const { return m_grid->cellProperty(row, column, role); }

void TableUnitItem::setAlignmentAll(int alignment)
{
    m_hAlignment = alignment;
    m_grid->setAlignmentAll(alignment);
}

void TableUnitItem::writeRecordHead(QDataStream &stream) const
{
    // The order and types must match readRecordHead, as the stream carries no field names; qint32
    // fixes the size of the counts whatever int is.
    stream << qint32(m_hAlignment) << qint32(rowCount()) << qint32(columnCount()) << maxUnits() << minUnits() << rect();
}

void TableUnitItem::readRecordHead(QDataStream &stream, RecordHead &head)
{
    stream >> head.alignment >> head.rows >> head.columns >> head.maximum >> head.minimum >> head.rect;
}

void TableUnitItem::applyRecordHead(const RecordHead &head)
{
    // Alignment comes first, because appended rows take it from hAlignment(), and the rectangle
    // last, because each row added or removed changes the table's height and would undo it.
    setAlignmentAll(head.alignment);
    setRowCountTo(head.rows);
    setMaxUnits(head.maximum.width(), head.maximum.height());
    setMinUnits(head.minimum.width(), head.minimum.height());
    setRect(boundedCellRect(head.rect), true);
}

void TableUnitItem::fitOrRelayout()
{
    // Compares the frame with the first row's total width; equal widths spare fitToWidth, which
    // also measures and resets the row heights.
    if (qAbs(contentEntity()->rect().width() - m_grid->totalWidth()) > 1e-8)
        m_grid->fitToWidth();
    else
        m_grid->relayoutCells();
}

QVariant TableUnitItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSelectedHasChanged && !value.toBool())
        m_grid->clearCellSelection();
    else if (change == ItemPositionHasChanged)
        fitOrRelayout();
    return ReportCellItemWithLinkedPic::itemChange(change, value);
}

void TableUnitItem::onCellSizeChanged() { fitOrRelayout(); }

bool TableUnitItem::writeXml(xmlNodePtr row, ReportTemplatePackage *)
{
    if (!row)
        return false;
    propertyNode(row);
    return true;
}

xmlNodePtr TableUnitItem::propertyNode(xmlNodePtr row)
{
    xmlNodePtr property = appendCellElement(row);
    tableNode(property);
    return property;
}

void TableUnitItem::tableNode(xmlNodePtr property)
{
    xmlAppendTable(
        property, m_grid->rowCount(), m_grid->columnCount(), m_hAlignment, [this](xmlNodePtr table) { titleNode(table); },
        [this](xmlNodePtr rowElement, int row, int column) {
            // The full text is saved, since the shown text may be cut and would lose the rest on
            // reading back.
            xmlAppendTextChild(rowElement, "col", m_grid->cellProperty(row, column, UnitFullTextRole).toString());
        });
}

void TableUnitItem::titleNode(xmlNodePtr table)
{
    xmlNodePtr title = xmlNewChild(table, nullptr, BAD_CAST "title", nullptr);
    xmlAppendTextChild(title, "content", m_grid->titleCell()->text());
}

bool TableUnitItem::readTable(xmlNodePtr table)
{
    int count = 0;
    // Without a readable rowCount the table keeps its rows.
    if (xmlIntOf(xmlFirstChild(table, "rowCount"), &count))
        setRowCountTo(count);
    const std::vector<xmlNodePtr> rows = xmlChildrenByName(table, "row");
    // Surplus elements are skipped and missing ones leave their cells alone: with rowCount 3, five
    // row elements fill three rows and two fill the first two.
    for (int row = 0; row < int(rows.size()) && row < m_grid->rowCount(); ++row) {
        const std::vector<xmlNodePtr> columns = xmlChildrenByName(rows[row], "col");
        for (int column = 0; column < int(columns.size()) && column < m_grid->columnCount(); ++column)
            m_grid->setCellProperty(row, column, xmlText(columns[column]), UnitTextRole);
    }
    int alignment = 0;
    if (xmlIntOf(xmlFirstChild(table, "HAlignment"), &alignment))
        setAlignmentAll(alignment);
    if (xmlNodePtr title = xmlFirstChild(table, "title"))
        readTitle(title);
    return true;
}

bool TableUnitItem::readTitle(xmlNodePtr title)
{
    xmlNodePtr content = xmlFirstChild(title, "content");
    if (content)
        m_grid->setTitle(xmlText(content));
    return content != nullptr;
}

bool TableUnitItem::readTableProperty(xmlNodePtr property)
{
    // The rows come before readProperty, because adding or removing them resizes the table and
    // would change a rectangle set earlier.
    if (xmlNodePtr table = xmlFirstChild(property, "table"))
        readTable(table);
    return readProperty(property);
}

bool TableUnitItem::readXml(xmlNodePtr cell, ReportTemplatePackage *package)
{
    xmlNodePtr property = xmlFirstChild(cell, "property");
    if (!property || !package)
        return false;
    // A missing link is not an error; the result is that of the property element.
    if (xmlNodePtr linkCell = xmlFirstChild(cell, "linkCell"))
        readLinkCell(linkCell);
    return readTableProperty(property);
}

} // namespace Orlune
