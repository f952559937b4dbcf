#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orlune {

// One frame of phase-resolved partial-discharge data: (phase in degrees, amplitude) points.
struct PRPDData
{
    std::int32_t lastIndex = -1;                  // the frame holds lastIndex + 1 points
    std::array<std::uint8_t, 4> timestamp{};      // as stored in the file
    std::shared_ptr<std::vector<std::pair<float, float>>> points;
};

// A picture's phase-resolved partial-discharge data.
struct PRPDInfo
{
    std::uint16_t frameCount = 0;
    std::uint16_t pointsPerFrame = 0;
    std::int16_t powerFrequency = 50;             // Hz
    std::shared_ptr<std::vector<PRPDData>> frames;
};

} // namespace Orlune
