#pragma once

#include <functional>

namespace Orlune {

class ReportCellItem;

// Builds cells from their stored kind numbers, as the line's cell factory and the template readers
// need. The kinds built so far are in its table; others can be registered (registerKind), as the
// tests do with their own cells. GUI thread only.
class ReportCellFactory
{
public:
    using Creator = std::function<ReportCellItem *()>;

    // A new cell of kind, owned by the caller; null for a kind nobody builds.
    static ReportCellItem *create(int kind);
    // Makes create(kind) use creator (an empty one: build nothing) and answers the creator it had.
    static Creator registerKind(int kind, Creator creator);
};

} // namespace Orlune
