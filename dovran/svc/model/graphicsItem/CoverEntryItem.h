#pragma once

#include "dovran/svc/model/graphicsItem/CoverPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/PixmapEntryItem.h"

namespace Orlune {

// The cover page's navigator entry. It owns the cover page it is given.
class CoverEntryItem : public PixmapEntryItem, public IObserver<CoverPageItemObj>
{
public:
    // page must not be null.
    explicit CoverEntryItem(CoverPageItemObj *page);

    bool isTypeOf(int type) const override { return type == CoverEntryItemType || EntryItem::isTypeOf(type); }
    int type() const override { return CoverEntryItemType; }
    void update(CoverPageItemObj *) override { retakeThumbnail(); }
    using EntryItem::update;
};

} // namespace Orlune
