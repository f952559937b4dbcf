/*
 * Keeps one year text for the whole process, handed back exactly as set.
 */
#include "platform/zorvik/CCalendarWidget.h"

namespace Zorvik {
namespace {
QString g_yearFormat;
}

void CCalendarWidget::setYearFormat(const QString &format)
{
    g_yearFormat = format;
}

QString CCalendarWidget::yearFormat()
{
    return g_yearFormat;
}

} // namespace Zorvik
