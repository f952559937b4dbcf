#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/PixmapEntryItem.h"
#include "dovran/svc/model/graphicsItem/SummaryPageItemObj.h"

namespace Orlune {

// The summary page's navigator entry; it creates and owns a new summary page. Pressing it refills
// the summary table from the chief measurement cells of the content pages, in navigator order.
class SummaryPageEntryItem : public PixmapEntryItem, public IObserver<SummaryPageItemObj>
{
public:
    SummaryPageEntryItem();

    bool isTypeOf(int type) const override { return type == SummaryPageEntryItemType || EntryItem::isTypeOf(type); }
    int type() const override { return SummaryPageEntryItemType; }
    void update(SummaryPageItemObj *) override { retakeThumbnail(); }
    using EntryItem::update;

    // Only inside the navigator: walks its entries in order and hands the chief cells of the content
    // pages to the summary page. A content entry without a content page stops the walk, and nothing
    // is handed then; a content page without a chief cell is skipped. The report editor calls this
    // after deleting entries, before exporting and after generating pages.
    void updateSummaryTable();

protected:
    // Refreshes the summary table first; a Ctrl + left press is then ignored, so it never changes
    // the selection.
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

} // namespace Orlune
