#pragma once

#include "dovran/svc/model/graphicsItem/ReportCellItemWithLinkedPic.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"
#include "dovran/svc/model/graphicsItem/TableUnitItemPrivate.h"

#include <memory>

namespace Orlune {

class TableAreaEntity;

// Base of the fixed-layout, read-only tables (picture information, summary, text annotations): a
// cell linked to a measurement cell whose content is a bold title over a grid of text cells
// (TableUnitItemPrivate), framed by a TableAreaEntity. The subclasses choose the columns and fill
// the grid; this class keeps its geometry and its "table" element in templates. The cell texts are
// stored whole, whatever the narrow columns show. GUI thread only.
class TableUnitItem : public ReportCellItemWithLinkedPic
{
public:
    // unitWidth x 2 units, columnCount (1 .. 64) columns, handles of nodeSet (ReportCellItem).
    TableUnitItem(int unitWidth, int columnCount, int nodeSet);
    ~TableUnitItem() override;

    // The base placement, then the grid follows a new width or position.
    void setRect(const QRectF &rect, bool moveItemTo) override;

    void appendRows(int count);
    void removeRows(int count);
    // The full title (a narrow table shows less of it).
    QString title() const override;
    // The first row takes height, the table the grid's height.
    void setFirstRowHeight(double height);
    // By TableUnitCellRole; invalid outside the grid or for a role that cannot be read.
    QVariant cellProperty(int row, int column, int role) const override;
    TableUnitItemPrivate *grid() const { return m_grid.get(); }
    TableAreaEntity *tableEntity() const;

    // The alignment of appended cells; setAlignmentAll applies it to every cell and keeps it.
    int hAlignment() const { return m_hAlignment; }
    void setAlignmentAll(int alignment);

    // Kind 2 unless a table says otherwise (the summary table keeps it). The cell factory builds
    // nothing from kind 2 and such a table writes no record, so a line that lists it reads back in step.
    int cellKind() const override { return TableUnitCellKind; }

    int titleAlignment() const override;
    bool isTitleVisible() const override;
    bool drawsGrid() const override { return true; }
    int rowCount() const override { return m_grid->rowCount(); }
    int columnCount() const override { return m_grid->columnCount(); }

    // The cell's "Cell" element with the "table" element in its "property".
    bool writeXml(xmlNodePtr row, ReportTemplatePackage *package) override;
    // The link, then the "property" element; false without a cell element or a package.
    bool readXml(xmlNodePtr cell, ReportTemplatePackage *package) override;
    // A linked measurement cell changed; the base table shows nothing of it.
    void update(RadiometricCellItem *) override {}
    using ReportCellItemWithLinkedPic::update;

protected:
    // The fields that begin the stream records of the unit tables.
    struct RecordHead
    {
        qint32 alignment = 0;
        qint32 rows = 0;
        qint32 columns = 0;
        QSize maximum;
        QSize minimum;
        QRectF rect;
    };
    // Alignment, row and column counts, unit limits and rectangle.
    void writeRecordHead(QDataStream &stream) const;
    static void readRecordHead(QDataStream &stream, RecordHead &head);
    // Alignment, rows, unit limits and rectangle of a head read whole and whose counts were
    // accepted (TableRecordCounts.h); the column count is the subclass's own and is not applied.
    void applyRecordHead(const RecordHead &head);

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void onCellSizeChanged() override;
    // The base "property" children plus the "table" element; subclasses add their own.
    virtual xmlNodePtr propertyNode(xmlNodePtr row);
    // "table" with "rowCount", "colCount", "HAlignment", "title" and a "row" of "col" texts per row.
    virtual void tableNode(xmlNodePtr property);
    virtual void titleNode(xmlNodePtr table);
    // Rows to "rowCount" (1 .. 64), full cell texts, "HAlignment", and the title.
    virtual bool readTable(xmlNodePtr table);
    virtual bool readTitle(xmlNodePtr title);
    // The first "table" child, then the unit limits and the rectangle.
    virtual bool readTableProperty(xmlNodePtr property);
    // Rows are appended or removed from the end until there are count (bounded to 1 .. 64).
    void setRowCountTo(int count);

private:
    void fitOrRelayout();

    std::unique_ptr<TableUnitItemPrivate> m_grid;
    int m_hAlignment = Qt::AlignLeft;
    // The table's vertical alignment: nothing lays the table out by it.
    [[maybe_unused]] int m_vAlignment = Qt::AlignTop;
};

} // namespace Orlune
