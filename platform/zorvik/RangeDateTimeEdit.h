#pragma once

#include <QString>
#include <QStringList>

namespace Zorvik {

// The library's range date-time edit. Only its fixed texts live in this stand-in: the
// placeholders shown while the begin or the end of the range is unset.
class RangeDateTimeEdit
{
public:
    static void setDefaultPlaceholderText(const QString &begin, const QString &end);
    // Begin, end.
    static QStringList defaultPlaceholderTexts();
};

} // namespace Zorvik
