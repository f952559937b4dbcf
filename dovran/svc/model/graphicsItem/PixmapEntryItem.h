#pragma once

#include "dovran/svc/model/graphicsItem/EntryItem.h"

namespace Orlune {

class PixmapEntity;

// A navigator entry whose thumbnail is a stored picture of its page (cover, summary, appendix):
// 82 x 112, the page's entry pixmap taken at construction and whenever the page notifies it.
// GUI thread only.
class PixmapEntryItem : public EntryItem
{
public:
    static constexpr qreal kWidth = 82;
    static constexpr qreal kHeight = 112;

    // Takes ownership of page (not null); its title becomes the caption and its entry pixmap the
    // thumbnail.
    explicit PixmapEntryItem(ReportPageItemObj *page);

    // Stores the picture in the entity and drops the entity's scaled copy.
    void setThumbnail(const QPixmap &pixmap) override;
    QPixmap thumbnail() const override;

protected:
    // Re-takes the page's entry pixmap as thumbnail.
    void retakeThumbnail();

private:
    PixmapEntity *pixmapEntity() const;
};

} // namespace Orlune
