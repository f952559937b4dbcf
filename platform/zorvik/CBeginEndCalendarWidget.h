#pragma once

#include <QString>
#include <QStringList>

namespace Zorvik {

// The library's begin-and-end calendar. Only its fixed texts live in this stand-in: the titles
// of its two calendars and its two error messages.
class CBeginEndCalendarWidget
{
public:
    static void setTitleText(const QString &begin, const QString &end);
    static void setErrorText(const QString &currentTimeInvalid, const QString &endBeforeBegin);
    // Begin, end.
    static QStringList titleTexts();
    // Current time invalid, end before begin.
    static QStringList errorTexts();
};

} // namespace Zorvik
