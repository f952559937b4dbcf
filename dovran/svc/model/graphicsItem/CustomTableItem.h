#pragma once

#include "dovran/svc/model/graphicsItem/CustomTableItemPrivate.h"
#include "dovran/svc/model/graphicsItem/ReportCellItem.h"

#include <memory>

namespace Orlune {

class TableAreaEntity;

// The report's free table (kind 38): an optional title over a grid of editable cells
// (CustomTableItemPrivate), framed by a TableAreaEntity. A new table is 32 x 2 units with a title
// and one row. Cells hold free text or a binding to a document property or to a measurement-cell
// property (CellPropertyRole). The table keeps its whole content in templates: the "table" element
// and a stream record of its own. Counts read from templates stay within 1 .. 64. GUI thread only.
class CustomTableItem : public ReportCellItem
{
public:
    // A table of columnCount (1 .. 64) columns with the handles of nodeSet (ReportCellItem).
    CustomTableItem(int columnCount, int nodeSet);
    ~CustomTableItem() override;

    bool isTypeOf(int type) const override { return type == CustomTableItemType || ReportCellItem::isTypeOf(type); }
    int type() const override { return CustomTableItemType; }
    int cellKind() const override { return 38; }
    std::string typeName() const override { return "customTableCell"; }

    // The base placement; a new width is shared by the columns, in their proportions.
    void setRect(const QRectF &rect, bool moveItemTo) override;

    // Rows are appended or removed from the end until there are count (1 .. 64).
    void setRowCount(int count);
    // Columns are appended or the last ones removed until there are count (1 .. 64).
    void setColumnCount(int count);
    void appendRows(int count);
    void removeRows(int count);
    void setTitle(const QString &title);
    QString title() const override;
    bool isTitleVisible() const override { return m_grid->isTitleVisible(); }
    int titleAlignment() const override;
    bool drawsGrid() const override { return true; }
    int rowCount() const override { return m_grid->rowCount(); }
    int columnCount() const override { return m_grid->columnCount(); }
    // By CellPropertyRole; a row or column outside the grid, or another role, changes nothing.
    void setCellProperty(int row, int column, const QVariant &value, int role);
    // By CellPropertyRole; invalid outside the grid or for a role that cannot be read.
    QVariant cellProperty(int row, int column, int role) const override;
    double rowHeight(int row) const override { return m_grid->rowHeight(row); }
    // A column's width on the page, which the documents keep; 0 outside the grid.
    double columnWidth(int column) const override;
    // The columns take the table's width in these proportions, one positive share per column
    // (CustomTableItemPrivate::setColumnShares), so that a column of long texts gets the room.
    void setColumnShares(const QList<double> &shares) { m_grid->setColumnShares(shares); }
    // The alignment of new cells; setAlignmentAll gives it to every cell and keeps it.
    int hAlignment() const { return m_hAlignment; }
    void setAlignmentAll(int alignment);
    CustomTableItemPrivate *grid() const { return m_grid.get(); }
    TableAreaEntity *tableEntity() const;

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    // The "property" element; false without a cell element or a package.
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    // The table's record: a marker word, the counts, unit limits, size, title and every cell.
    QDataStream &writeStream(QDataStream &stream) override;
    // Reads a record written by writeStream; a stream that does not start with the marker (an
    // older template, whose table record was empty) is left untouched. A damaged record marks the
    // stream corrupt and changes nothing.
    QDataStream &readStream(QDataStream &stream) override;

    // The first word of the stream record.
    static constexpr quint32 kStreamMarker = 0x4B435442;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void onCellSizeChanged() override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    // "table" with "rowCount", "colCount", "HAlignment", "title" and a "row" of "col" per row.
    virtual void tableNode(xmlNodePtr property);
    // One "col": text with its colour, binding kind, linked measurement cell, property index and
    // document property.
    virtual void cellNode(xmlNodePtr rowElement, int row, int column);
    virtual void titleNode(xmlNodePtr table);
    virtual bool readTable(xmlNodePtr table);
    virtual bool readTitle(xmlNodePtr title);
    // Restores what cellNode wrote into cell (row, column).
    virtual bool readCell(xmlNodePtr col, int row, int column);

private:
    // Shares a changed width among the columns; false when the width is the grid's.
    bool fitToNewWidth();

    std::unique_ptr<CustomTableItemPrivate> m_grid;
    int m_hAlignment = Qt::AlignLeft;
    // The table's vertical alignment: nothing lays the table out by it.
    [[maybe_unused]] int m_vAlignment = Qt::AlignTop;
};

} // namespace Orlune
