#pragma once

#include <QString>

namespace Zorvik {

// The library's calendar. Only its fixed text lives in this stand-in: the text shown after the
// year number (empty for none).
class CCalendarWidget
{
public:
    static void setYearFormat(const QString &format);
    static QString yearFormat();
};

} // namespace Zorvik
