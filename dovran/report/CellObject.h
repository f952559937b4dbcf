#pragma once

#include <functional>
#include <map>

namespace Orlune {

// A registered cell object; the registry below is filled once at program start.
class CellObject
{
public:
    virtual ~CellObject();
    int value = -1;
};

using CellObjectCreator = std::function<CellObject *()>;
// Name -> creator; names are compared by pointer value.
std::map<const char *, CellObjectCreator> &cellObjectRegistry();
// Registers "CellObject" when that name pointer is not yet a key; returns the registry's size.
int registerCellObject();

} // namespace Orlune
