#include "dovran/shell/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function, which must be global.
static void registerShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace Orlune {

void initShellResources()
{
    registerShellResources();
}

} // namespace Orlune
