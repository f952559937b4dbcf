#include "dovran/shell/dialogs/ReportDialogResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function, which must be global.
static void registerReportDialogResources()
{
    Q_INIT_RESOURCE(report_dialogs);
}

namespace Orlune {

void initReportDialogResources()
{
    registerReportDialogResources();
}

} // namespace Orlune
