/*
 * Gives unit symbols and formats numbers for display. formatNumber first rounds with
 * roundedAsRead, on decimal digits, and only then lets the locale write the result, so the binary
 * value does not decide a tie.
 */
#include "dovran/base/text/UnitTexts.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/units/UnitsSystem.h"

#include <QLocale>
#include <QObject>

#include <charconv>
#include <cmath>
#include <string>

namespace Orlune {

QString tempUnitText(int tempUnit)
{
    switch (tempUnit) {
    case InternationalSetting::TempKelvin:
        return QObject::tr("xYyCxaTr");
    case InternationalSetting::TempFahrenheit:
        return QObject::tr("DegreeF");
    default:
        return QObject::tr("DegreeC");
    }
}

QString lengthUnitText(int lengthUnit)
{
    switch (lengthUnit) {
    case InternationalSetting::LengthFoot:
        return QStringLiteral("ft");
    case InternationalSetting::LengthMillimetre:
        return QStringLiteral("mm");
    default:
        return QStringLiteral("m");
    }
}

QString leakVolumeUnitText()
{
    // The unit is read from the settings here, unlike the two functions above, which take it as an
    // argument.
    switch (InternationalSetting().leakingUnit()) {
    case UnitsSystem::LeakingCFM:
        return QStringLiteral("CF");
    case UnitsSystem::LeakingCubicMetrePerMinute:
        return QString::fromUtf8("m\u00b3");
    default:
        return QStringLiteral("L");
    }
}

double roundedAsRead(double value, int decimals)
{
    // Infinity and NaN have no digits to round, and a negative count would become huge when cast
    // to size_t.
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // The shortest text that reads back as the value is what a person takes it for: 0.145 * 10 is
    // stored just below 1.45 and must still round to 1.5, as 1.45 does on paper.
    char buffer[512];
    // The sign is left out so that the text holds only digits and a point; the return puts it
    // back. The buffer has room for the 309 integer digits of the largest double.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return value;
    std::string text(buffer, written.ptr);
    const std::size_t point = text.find('.');
    // A value with no more decimals than asked for is returned unchanged.
    if (point == std::string::npos || text.size() - point - 1 <= std::size_t(decimals))
        return value;
    // The first dropped digit alone decides: 1.45 to one decimal drops '5', so "14" becomes "15"
    // and then 1.5.
    const bool up = text[point + 1 + std::size_t(decimals)] >= '5';
    std::string digits = text.substr(0, point) + text.substr(point + 1, std::size_t(decimals));
    if (up) {
        std::size_t i = digits.size();
        // Carries over nines. For 9.96 to one decimal, "99" becomes "00", a leading '1' makes it
        // "100", and the result is 10.0.
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    // The point is placed from the end, so an added leading digit does not shift it.
    digits.insert(digits.size() - std::size_t(decimals), 1, '.');
    double rounded = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return std::signbit(value) ? -rounded : rounded;
}

QString formatNumber(double value, int decimals)
{
    return QLocale().toString(roundedAsRead(value, decimals), 'f', decimals);
}

QString formatNumberF(float value, int decimals) { return formatNumber(double(value), decimals); }

} // namespace Orlune
