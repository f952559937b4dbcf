#pragma once

#include "dovran/svc/model/graphicsItem/TableUnitItem.h"

#include <QList>

namespace Orlune {

// The summary page's table: a header row (file name, date, time, remark) over one row per content
// page, rebuilt from the pages' chief measurement cells. The remark cells are the person's to
// select; rebuilding never writes them. The table is part of its page and is never stored in
// templates or streams. GUI thread only.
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
    // One data row per cell, in order: rows are appended or removed from the end; each row gets an
    // empty file name and "unknown" date and time, since the cells carry no picture data.
    void setPictureRows(const QList<RadiometricCellItem *> &cells);

    bool writeXml(xmlNodePtr row, ReportTemplatePackage *) override { return row != nullptr; }
    bool readXml(xmlNodePtr, ReportTemplatePackage *) override { return true; }
    QDataStream &writeStream(QDataStream &stream) override { return stream; }
    QDataStream &readStream(QDataStream &stream) override { return stream; }
};

} // namespace Orlune
