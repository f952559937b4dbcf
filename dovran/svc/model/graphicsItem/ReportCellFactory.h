#pragma once

#include <functional>

namespace Orlune {

class ReportCellItem;

// Builds cells from their stored kind numbers, as the line's cell factory and the template readers
// need. The measurement-picture cell (3) is built here; the other cell kinds register their
// constructors when their library starts (registerKind). GUI thread only.
class ReportCellFactory
{
public:
    using Creator = std::function<ReportCellItem *()>;

    // A new cell of kind, owned by the caller; null for a kind nobody builds.
    static ReportCellItem *create(int kind);
    // Makes create(kind) use creator; an empty creator removes the kind again.
    static void registerKind(int kind, Creator creator);
};

} // namespace Orlune
