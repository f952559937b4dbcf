/*
 * Hands the cover page to PixmapEntryItem, which does the entry's construction.
 */
#include "dovran/svc/model/graphicsItem/CoverEntryItem.h"

namespace Orlune {

CoverEntryItem::CoverEntryItem(CoverPageItemObj *page) : PixmapEntryItem(page) {}

} // namespace Orlune
