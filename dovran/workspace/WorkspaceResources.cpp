#include "dovran/workspace/WorkspaceResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function, which must be global.
static void registerWorkspaceResources()
{
    Q_INIT_RESOURCE(workspace);
}

namespace Orlune {

void initWorkspaceResources()
{
    registerWorkspaceResources();
}

} // namespace Orlune
