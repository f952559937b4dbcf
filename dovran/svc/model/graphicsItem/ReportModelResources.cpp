#include "dovran/svc/model/graphicsItem/ReportModelResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it must run outside ours.
static void registerReportModelResources() { Q_INIT_RESOURCE(report_model_images); }

namespace Orlune {

void ensureReportModelResources()
{
    static const bool registered = (registerReportModelResources(), true);
    (void)registered;
}

} // namespace Orlune
