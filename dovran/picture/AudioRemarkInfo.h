#pragma once

#include <cstdint>
#include <vector>

namespace Orlune {

// A picture's voice remark: the first three bytes of its header and the AAC file bytes.
struct AudioRemarkInfo
{
    std::uint8_t header = 0;
    std::uint8_t bitrateCode = 0;
    std::uint8_t sampleRateCode = 0;
    std::vector<std::uint8_t> data;
};

} // namespace Orlune
