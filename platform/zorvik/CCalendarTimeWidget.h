#pragma once

#include <QString>
#include <QStringList>

namespace Zorvik {

// The library's calendar with a time part. Only its fixed texts live in this stand-in: the
// texts of its confirm, today and this-week buttons.
class CCalendarTimeWidget
{
public:
    static void setButtonText(const QString &confirm, const QString &today, const QString &thisWeek);
    // Confirm, today, this week.
    static QStringList buttonTexts();
};

} // namespace Zorvik
