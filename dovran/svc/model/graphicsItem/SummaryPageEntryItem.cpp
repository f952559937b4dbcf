/*
 * Refills the summary page's table when its navigator entry is pressed or updateSummaryTable() is
 * called. The chief cells are collected from the sibling entries and handed over in one call, so
 * the table is either rebuilt completely or left as it was.
 */
#include "dovran/svc/model/graphicsItem/SummaryPageEntryItem.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"
#include "dovran/svc/model/graphicsItem/EntryContainer.h"

#include <QGraphicsSceneMouseEvent>

namespace Orlune {

SummaryPageEntryItem::SummaryPageEntryItem() : PixmapEntryItem(new SummaryPageItemObj) {}

void SummaryPageEntryItem::updateSummaryTable()
{
    // Null when the entry has no parent or sits in something other than the navigator's container.
    auto *container = qobject_cast<EntryContainer *>(parentObject());
    if (!container)
        return;
    QList<RadiometricCellItem *> chiefCells;
    for (EntryItem *entry : container->entryItems()) {
        if (entry->type() != ContentPageEntryItemType)
            continue;
        ReportPageItemObj *page = entry->pageItem();
        // The type is checked because the static_cast below does not check it. Returning here
        // leaves the table with its earlier rows.
        if (!page || page->type() != ContentPageItemObjType)
            return;
        if (RadiometricCellItem *chief = static_cast<ContentPageItemObj *>(page)->chiefCell())
            chiefCells.append(chief);
    }
    if (pageItem() && pageItem()->type() == SummaryPageItemObjType)
        static_cast<SummaryPageItemObj *>(pageItem())->setSummaryCells(chiefCells);
}

void SummaryPageEntryItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    updateSummaryTable();
    EntryItem::mousePressEvent(event);
}

} // namespace Orlune
