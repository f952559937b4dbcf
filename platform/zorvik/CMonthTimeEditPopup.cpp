/*
 * Keeps one program-wide list of month names, empty until set and replaced as a whole.
 */
#include "platform/zorvik/CMonthTimeEditPopup.h"

namespace Zorvik {
namespace {
QStringList g_months;
}

void CMonthTimeEditPopup::setMonthFormat(const QStringList &months)
{
    g_months = months;
}

QStringList CMonthTimeEditPopup::monthFormat()
{
    return g_months;
}

} // namespace Zorvik
