#include "dovran/shell/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerShellDialogResources()
{
    Q_INIT_RESOURCE(shelldialogs);
}

namespace Orlune {

void initShellResources()
{
    static const bool registered = (registerShellDialogResources(), true);
    Q_UNUSED(registered);
}

} // namespace Orlune
