/*
 * Builds a navigator entry around a page: construction attaches the page, copies its title, then
 * pulls its entry pixmap into the entity and asks for a repaint.
 */
#include "dovran/svc/model/graphicsItem/PixmapEntryItem.h"

#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"
#include "dovran/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

namespace Orlune {

PixmapEntryItem::PixmapEntryItem(ReportPageItemObj *page) : EntryItem(QSizeF(kWidth, kHeight), new PixmapEntity)
{
    // Comes first because retakeThumbnail() reads the page through pageItem() and does nothing
    // while there is none.
    setPageItem(page);
    setTitle(page->title());
    retakeThumbnail();
}

PixmapEntity *PixmapEntryItem::pixmapEntity() const { return static_cast<PixmapEntity *>(entity()); }

void PixmapEntryItem::setThumbnail(const QPixmap &pixmap)
{
    pixmapEntity()->setSourcePixmap(pixmap);
    update();
}

QPixmap PixmapEntryItem::thumbnail() const { return pixmapEntity()->sourcePixmap(); }

void PixmapEntryItem::retakeThumbnail()
{
    if (pageItem())
        setThumbnail(pageItem()->entryPixmap());
}

} // namespace Orlune
