#pragma once

#include <QString>

namespace Orlune {

// Translated symbol of a temperature unit (InternationalSetting::TempUnitEnum); unknown values
// give the Celsius text.
QString tempUnitText(int tempUnit);
// "m", "ft", "mm" for InternationalSetting::MetricSystemEnum; unknown values give "m".
QString lengthUnitText(int lengthUnit);
// Volume unit of the current "leakingUnit": "CF", "m³", or "L".
QString leakVolumeUnitText();

// The number in the default locale in fixed notation with that many decimals.
QString formatNumber(double value, int decimals);
QString formatNumberF(float value, int decimals);

} // namespace Orlune
