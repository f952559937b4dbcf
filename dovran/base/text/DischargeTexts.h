#pragma once

#include <QString>

namespace Orlune {

// Partial-discharge type code of the detection result.
enum DischargeType : int {
    DischargeNoise = 0,
    DischargeSpire = 1,
    DischargeTechnology = 2,
    DischargeAlongSurface = 3,
    DischargeFloating = 4,
    DischargeUnknown = 5,
};

// Translated name of a discharge type; unknown codes give the text of DischargeUnknown.
QString dischargeTypeText(int type);

} // namespace Orlune
