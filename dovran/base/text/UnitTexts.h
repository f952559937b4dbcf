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

// The value rounded half away from zero to that many decimals as a person reads it: its shortest
// decimal form is rounded, not its binary value, so 1.45 rounds up even when stored just below.
double roundedAsRead(double value, int decimals);
// The number in the default locale in fixed notation with that many decimals, rounded as read.
QString formatNumber(double value, int decimals);
QString formatNumberF(float value, int decimals);

} // namespace Orlune
