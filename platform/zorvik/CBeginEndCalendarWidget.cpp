/*
 * Stores the two titles and two error messages of the calendar for the whole process. Each setter
 * replaces its list in argument order, and until then the getter answers an empty list.
 */
#include "platform/zorvik/CBeginEndCalendarWidget.h"

namespace Zorvik {
namespace {
QStringList g_titleTexts;
QStringList g_errorTexts;
} // namespace

void CBeginEndCalendarWidget::setTitleText(const QString &begin, const QString &end)
{
    g_titleTexts = QStringList{begin, end};
}

void CBeginEndCalendarWidget::setErrorText(const QString &currentTimeInvalid, const QString &endBeforeBegin)
{
    g_errorTexts = QStringList{currentTimeInvalid, endBeforeBegin};
}

QStringList CBeginEndCalendarWidget::titleTexts()
{
    return g_titleTexts;
}

QStringList CBeginEndCalendarWidget::errorTexts()
{
    return g_errorTexts;
}

} // namespace Zorvik
