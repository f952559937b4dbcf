#pragma once

#include "dovran/svc/model/graphicsItem/AppendixPageItemObj.h"
#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/PixmapEntryItem.h"

namespace Orlune {

// The appendix page's navigator entry; it creates and owns a new appendix page.
class AppendixPageEntryItem : public PixmapEntryItem, public IObserver<AppendixPageItemObj>
{
public:
    AppendixPageEntryItem();

    bool isTypeOf(int type) const override { return type == AppendixPageEntryItemType || EntryItem::isTypeOf(type); }
    int type() const override { return AppendixPageEntryItemType; }
    void update(AppendixPageItemObj *) override { retakeThumbnail(); }
    using EntryItem::update;
};

} // namespace Orlune
