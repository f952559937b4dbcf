#include "dovran/svc/model/graphicsItem/ReportCellFactory.h"

#include "dovran/svc/model/graphicsItem/RadiometricCellItem.h"
#include "dovran/svc/model/graphicsItem/ReportCellKind.h"

#include <map>

namespace Orlune {

namespace {
std::map<int, ReportCellFactory::Creator> &creators()
{
    static std::map<int, ReportCellFactory::Creator> table = {
        {RadiometricCellKind, []() -> ReportCellItem * { return new RadiometricCellItem; }},
    };
    return table;
}
} // namespace

ReportCellItem *ReportCellFactory::create(int kind)
{
    const auto found = creators().find(kind);
    return found == creators().end() ? nullptr : found->second();
}

void ReportCellFactory::registerKind(int kind, Creator creator)
{
    if (creator)
        creators()[kind] = std::move(creator);
    else
        creators().erase(kind);
}

} // namespace Orlune
