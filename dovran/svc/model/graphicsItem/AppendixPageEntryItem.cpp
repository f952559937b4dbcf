/*
 * Wraps a newly made appendix page in its navigator entry.
 */
#include "dovran/svc/model/graphicsItem/AppendixPageEntryItem.h"

namespace Orlune {

AppendixPageEntryItem::AppendixPageEntryItem() : PixmapEntryItem(new AppendixPageItemObj) {}

} // namespace Orlune
