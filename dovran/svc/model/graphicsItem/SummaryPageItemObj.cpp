/*
 * Builds a page from a title line and a table line, and passes the chief cells on to the table.
 * The table is not kept in a member but looked up at each use, so deleting or moving it leaves no
 * stale pointer.
 */
#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"

#include "dovran/svc/model/graphicsItem/SummaryItem.h"
#include "dovran/svc/model/graphicsItem/TextUnitItem.h"

#include <QGraphicsLayout>

namespace Orlune {

SummaryPageItemObj::SummaryPageItemObj(QGraphicsItem *parent) : ReportPageItemObj(parent)
{
    setPageSpacing();
    auto *title = new TextUnitItem(64, 3, 1);
    title->setText(tr("SummaryPageYqpmBgbduR"));
    appendLine()->appendCell(title);
    appendLine()->appendCell(new SummaryItem);
}

SummaryItem *SummaryPageItemObj::summaryItem() const
{
    // The first table counts if there are several; the type is matched before the cast.
    const QList<ReportCellItem *> tables = cellsOfType(SummaryItemType);
    return tables.isEmpty() ? nullptr : static_cast<SummaryItem *>(tables.first());
}

void SummaryPageItemObj::setSummaryCells(const QList<RadiometricCellItem *> &cells)
{
    // The pointers are kept without ownership, so the list has to be set again after content cells
    // were deleted and before it is read.
    m_summaryCells = cells;
    // The table fits its rows below where the layout puts it.
    if (layout())
        layout()->activate();
    // Without a table the cells are still stored, and summaryCells() returns them.
    if (SummaryItem *table = summaryItem())
        table->setPictureRows(cells);
}

QPixmap SummaryPageItemObj::entryPixmap()
{
    return renderedOr(QSize(kPageWidth, kPageHeight), QRectF(0, 0, kPageWidth, kPageHeight),
                      ":/Editor/ExportReportWidget/Images/ExportReportWidget/SummaryPageItemObj.png");
}

} // namespace Orlune
