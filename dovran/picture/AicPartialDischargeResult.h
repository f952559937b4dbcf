#pragma once

#include <cstdint>
#include <map>

namespace Orlune {

// Partial-discharge result of a picture. Probabilities are percent by discharge type; entry 0
// holds 100 less the others.
struct AicPartialDischargeResult
{
    std::int32_t dischargeType = 0;
    std::map<int, std::uint8_t> probabilities;
    std::int32_t severity = 0; // 1 to 4, 0 when the file gives none
};

} // namespace Orlune
