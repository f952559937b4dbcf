/*
 * Holds one process-wide list of three button texts, empty until the setter fills it in argument
 * order.
 */
#include "platform/zorvik/CCalendarTimeWidget.h"

namespace Zorvik {
namespace {
QStringList g_buttonTexts;
}

void CCalendarTimeWidget::setButtonText(const QString &confirm, const QString &today, const QString &thisWeek)
{
    g_buttonTexts = QStringList{confirm, today, thisWeek};
}

QStringList CCalendarTimeWidget::buttonTexts()
{
    return g_buttonTexts;
}

} // namespace Zorvik
