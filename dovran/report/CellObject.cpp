/*
 * Fills the creator registry at program start, by initialising a global from registerCellObject.
 */
#include "dovran/report/CellObject.h"

namespace Orlune {

namespace {
const char *const kCellObjectName = "CellObject";
} // namespace

CellObject::~CellObject() = default;

std::map<const char *, CellObjectCreator> &cellObjectRegistry()
{
    // Built on the first call, so registration works whatever the order of initialisation between
    // source files.
    static std::map<const char *, CellObjectCreator> registry;
    return registry;
}

int registerCellObject()
{
    auto &registry = cellObjectRegistry();
    if (registry.find(kCellObjectName) == registry.end())
        registry.emplace(kCellObjectName, [] { return new CellObject(); });
    return static_cast<int>(registry.size());
}

namespace {
const int g_cellObjectRegistered = registerCellObject();
} // namespace

} // namespace Orlune
