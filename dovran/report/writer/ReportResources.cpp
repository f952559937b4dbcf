#include "dovran/report/writer/ReportResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it must run outside ours.
static void registerReportResources() { Q_INIT_RESOURCE(report); }

namespace Orlune {

const char *const kDefaultReportLogo = ":/Editor/Images/TalvoraLogo.png";

void ensureReportResources()
{
    static const bool registered = (registerReportResources(), true);
    (void)registered;
}

} // namespace Orlune
