#pragma once

#include "dovran/base/units/UnitsSystem.h"

#include <QString>

namespace Orlune {

// The analysis dock's unit rules. Gas-leak quantities are kept in metres, kPa and mL/min (sccm)
// and shown in the units of the settings, with the dock's own constants: they are not exact
// inverses of each other (4.02 and 0.248756), so a value is converted back only from what the user
// typed, never from what was shown.

struct InputLimits
{
    double lower = 0;
    double upper = 0;
};

// Length units of "LengthUnit": 0 m, 1 ft, 2 mm; any other value has the limits 0..0.
InputLimits distanceLimits(int lengthUnit);
double metresToLength(double metres, int lengthUnit);
double lengthToMetres(double value, int lengthUnit);

// The typing limits of a pressure: 5..2000 kPa converted, the lower one raised for MPa (0.1) and
// psi (0.8) so that it survives one decimal.
InputLimits pressureLimits(UnitsSystem::PressureUnit unit);
double kpaToPressure(double kPa, UnitsSystem::PressureUnit unit);
double pressureToKpa(double value, UnitsSystem::PressureUnit unit);
// The one-decimal display of a pressure, at least 0.1 MPa or 0.8 psi: a smaller pressure would read
// as 0.0 in those units.
QString pressureText(double kPa, UnitsSystem::PressureUnit unit);

// A leak rate in mL/min shown in the leaking unit: L/min 1 decimal, CFM 3, m3/min 4, unit 3 sccm 1.
QString leakRateText(double sccm, UnitsSystem::LeakingUnit unit);
// The factor from the leaking unit back to mL/min.
double leakRateToSccm(UnitsSystem::LeakingUnit unit);
// A canned-gas price per volume of the leaking unit as a price per litre.
double pricePerLitre(double price, UnitsSystem::LeakingUnit unit);

} // namespace Orlune
