/*
 * Orders dotted versions by splitting both at the dots and comparing the fields as numbers from
 * the left. The first differing field decides, so "1.10" is newer than "1.9" because 10 exceeds 9.
 */
#include "appinstaller/logic/VersionCompare.h"

#include <algorithm>

namespace appinstaller {
namespace {

// The standard decimal conversion: leading white space, an optional sign, then digits; text
// without leading digits gives 0. Saturates instead of overflowing.
long long leadingNumber(const QString &field)
{
    int i = 0;
    while (i < field.size() && field.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < field.size() && (field.at(i) == QLatin1Char('+') || field.at(i) == QLatin1Char('-')))
        negative = field.at(i++) == QLatin1Char('-');
    long long value = 0;
    // The cap at 10^12 keeps the next value * 10 within long long however many digits follow.
    // Fields beyond the cap compare as equal.
    for (; i < field.size() && field.at(i) >= QLatin1Char('0') && field.at(i) <= QLatin1Char('9'); ++i)
        value = std::min(value * 10 + (field.at(i).unicode() - '0'), 1000000000000LL);
    return negative ? -value : value;
}

} // namespace

int compareVersion(const QString &first, const QString &second)
{
    const QStringList a = splitString(first, QStringLiteral("."));
    const QStringList b = splitString(second, QStringLiteral("."));
    // Running to the longer list lets missing fields count as 0: "1.2" equals "1.2.0", but "1.2.1"
    // is newer.
    const int fields = std::max(a.size(), b.size());
    for (int i = 0; i < fields; ++i) {
        const long long x = i < a.size() ? leadingNumber(a.at(i)) : 0;
        const long long y = i < b.size() ? leadingNumber(b.at(i)) : 0;
        if (x > y)
            return 1;
        if (x < y)
            return 2;
    }
    return 0;
}

QStringList splitString(const QString &text, const QString &separator)
{
    // An empty separator would be found at the same position again and again, and the loop below
    // would not end.
    if (separator.isEmpty())
        return {text};
    QStringList pieces;
    int start = 0;
    for (int at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, start)) {
        pieces.append(text.mid(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator is added even when empty, so "1." gives "1" and "".
    pieces.append(text.mid(start));
    return pieces;
}

} // namespace appinstaller
