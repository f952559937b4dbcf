#pragma once

#include "dovran/base/text/LeakLevelTable.h"

#include <QString>

namespace Orlune {

// How the gas-leak report shows amounts that pictures keep in sccm: in the "leakingUnit"
// setting's unit, with that unit's number of decimals.
struct LeakAmountDisplay
{
    double toShown = 0.001; // factor from sccm
    int decimals = 1;
    double toStored = 1000; // factor back to sccm

    // 0 L/min (also any unknown unit), 1 CFM (3 decimals), 2 m³/min (4 decimals), 3 sccm itself.
    static LeakAmountDisplay of(int leakingUnit);
};

// "<amount in the shown unit, its decimals, default locale> <unit name>".
QString leakAmountText(double storedAmount, int leakingUnit);

// The level of an amount as the report shows it: the shown text read back with the default
// locale, converted back to sccm and cut to a whole number, looked up in the table; 0 when no
// level takes it. The cut forgives the last bits of a decimal product (4.35 x 1000 is 4350).
int shownLeakLevel(double storedAmount, int leakingUnit, const LeakLevelTable &table);

// A pressure kept in kPa in the unit of the "kPressureUnit" setting with one decimal and the
// unit's name: 1 bar x 0.01, 3 MPa x 0.001, 4 inH2O x 4.02, 5 psi x 0.145, any other x 1.
QString reportPressureText(double kPa, int pressureUnit);

} // namespace Orlune
