#pragma once

#include <QString>

namespace Orlune {

// Gas kind of a gas-leak picture (the picture's gas mode).
enum GasKind : int {
    GasInTheCan = 0,
    CompressedAirGas = 1,
    OtherGas = 2,
};

// The one name of a picture's gas kind, for the analysis window and the reports alike: compressed
// air for kind 1, the canned gas for every other kind.
QString gasKindText(int gasKind);

} // namespace Orlune
