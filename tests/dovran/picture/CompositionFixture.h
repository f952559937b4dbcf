#pragma once

#include "dovran/picture/PictureSnapshot.h"

// Snapshots of made-up pictures for the composition tests: a 664 x 480 visible image of soft
// colour bands, an acoustic image of the file in dark blue, and an energy map with one smooth peak
// at column 28, row 10 (the maximum's fractions point there).
namespace compositionfixture {

// A gas-leak picture with a valid result, the leak-model recording, 3 m and 600 kPa.
Orlune::PictureSnapshot gasLeak();

// A partial-discharge picture with 40 frames of phase-resolved data at 60 Hz, type 1.
Orlune::PictureSnapshot partialDischarge();

// A 40 x 32 map with every level set to the value.
std::shared_ptr<const std::vector<std::uint8_t>> uniformMap(std::uint8_t level);

} // namespace compositionfixture
