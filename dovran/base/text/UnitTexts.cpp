#include "dovran/base/text/UnitTexts.h"

#include "dovran/base/settings/InternationalSetting.h"
#include "dovran/base/units/UnitsSystem.h"

#include <QLocale>
#include <QObject>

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
    switch (InternationalSetting().leakingUnit()) {
    case UnitsSystem::LeakingCFM:
        return QStringLiteral("CF");
    case UnitsSystem::LeakingCubicMetrePerMinute:
        return QString::fromUtf8("m\u00b3");
    default:
        return QStringLiteral("L");
    }
}

QString formatNumber(double value, int decimals)
{
    return QLocale().toString(value, 'f', decimals);
}

QString formatNumberF(float value, int decimals) { return formatNumber(double(value), decimals); }

} // namespace Orlune
