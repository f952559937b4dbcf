/*
 * Maps kind numbers to functions that build cells. create() looks a kind up in one shared table,
 * which registerKind() can change while the program runs.
 */
#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"

#include "dovran/svc/model/graphicsItem/CustomTableItem.h"
#include "dovran/svc/model/graphicsItem/LogoItem.h"
#include "dovran/svc/model/graphicsItem/PictureInfoItem.h"
#include "dovran/svc/model/graphicsItem/PictureUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/TextAnnotationItemV2.h"
#include "dovran/svc/model/graphicsItem/TextUnitItemV2.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"

#include <map>

namespace Orlune {

namespace {
// The table is a function-local static filled on first use, so it is ready even for a call made
// while other static objects are still being built.
std::map<int, ReportCellFactory::Creator> &creators()
{
    static std::map<int, ReportCellFactory::Creator> table = {
        {RadiometricCellKind, []() -> ReportCellItem * { return new RadiometricCellItem; }},
        {PictureCellKind, []() -> ReportCellItem * { return new PictureUnitItem; }},
        {LogoCellKind, []() -> ReportCellItem * { return new LogoItem(0, 0); }},
        {PictureCellV2Kind, []() -> ReportCellItem * { return new PictureUnitItemV2; }},
        {TextUnitCellKind, []() -> ReportCellItem * { return new TextUnitItem(0, 0, 4); }},
        {PictureInfoCellKind, []() -> ReportCellItem * { return new PictureInfoItem; }},
        {TextUnitCellV2Kind, []() -> ReportCellItem * { return new TextUnitItemV2(0, 0, 4); }},
        {TextAnnotationCellV2Kind, []() -> ReportCellItem * { return new TextAnnotationItemV2; }},
        {CustomTableCellKind, []() -> ReportCellItem * { return new CustomTableItem(1, 1); }},
    };
    return table;
}
} // namespace

ReportCellItem *ReportCellFactory::create(int kind)
{
    const auto found = creators().find(kind);
    return found == creators().end() ? nullptr : found->second();
}

// The old creator is moved out before the entry changes, so a caller can pass the result back
// later to restore the kind. That also works for a kind that had none: the result is then empty
// and removes the entry.
ReportCellFactory::Creator ReportCellFactory::registerKind(int kind, Creator creator)
{
    Creator previous;
    const auto found = creators().find(kind);
    if (found != creators().end())
        previous = std::move(found->second);
    // An empty creator is erased and not stored, because create() calls whatever it finds and
    // calling an empty std::function throws.
    if (creator)
        creators()[kind] = std::move(creator);
    else
        creators().erase(kind);
    return previous;
}

} // namespace Orlune
