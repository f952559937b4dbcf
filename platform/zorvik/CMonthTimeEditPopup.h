#pragma once

#include <QString>
#include <QStringList>

namespace Zorvik {

// The library's month picker. Only its fixed texts live in this stand-in: the twelve month
// names, January first.
class CMonthTimeEditPopup
{
public:
    static void setMonthFormat(const QStringList &months);
    static QStringList monthFormat();
};

} // namespace Zorvik
