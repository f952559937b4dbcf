#pragma once

#include "dovran/svc/model/graphicsItem/TableUnitItem.h"

#include <QList>

namespace Orlune {

// The summary page's table: a header row (file name, date, time, remark) over one row per content
// page, rebuilt from the pages' chief measurement cells. On a page the grid holds only the rows
// that fit between the table's top and the page's bottom margin, so nothing is drawn outside the
// page; the document gets every row, and those the page had no room for continue on the
// document's following pages. The remark cells are the person's to select; rebuilding never writes
// them. The table is part of its page and is never stored in templates or streams. GUI thread only.
class SummaryItem : public TableUnitItem
{
public:
    enum Column : int { FileNameColumn = 0, DateColumn = 1, TimeColumn = 2, RemarkColumn = 3 };

    SummaryItem();
    ~SummaryItem() override;

    bool isTypeOf(int type) const override { return type == SummaryItemType || TableUnitItem::isTypeOf(type); }
    int type() const override { return SummaryItemType; }

    // Hides the title and writes the column names into row 0.
    void setHeaderRow();
    // One data row per cell, in order: grid rows are appended or removed from the end, up to the
    // rows the page has room for (its layout placed); each row gets an empty file name and
    // "unknown" date and time, since the cells carry no picture data.
    void setPictureRows(const QList<RadiometricCellItem *> &cells);

    // The header and every data row, also those beyond the grid: the rows of the document.
    int rowCount() const override { return 1 + m_pictureRows; }
    // The grid's answer; a data row beyond the grid answers as a grid row would (texts, colour and
    // alignment; invalid for the other roles).
    QVariant cellProperty(int row, int column, int role) const override;

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *) override { return row != nullptr; }
    bool readXml(xmlNodePtr, ReportTemplatePackage *) override { return true; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }

private:
    // The data rows that fit on the page below the header; no limit off a page.
    int dataRowsOnPage() const;

    int m_pictureRows = 0;
};

} // namespace Orlune
