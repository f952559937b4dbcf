#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

// A picture's recording. The channel count is also the stride of one frame in the interleaved PCM.
struct AicPcmInfo
{
    std::uint16_t channels = 0;
    std::int32_t sampleRate = 192000;
    // Words at offsets 8, 12 and 16 of the file's data header.
    std::int32_t headerWords[3] = {0, 0, 0};
    QString description;
    std::shared_ptr<std::vector<std::int16_t>> channel0 = std::make_shared<std::vector<std::int16_t>>();
    std::shared_ptr<std::vector<std::int16_t>> filteredChannel0 = std::make_shared<std::vector<std::int16_t>>();
    std::shared_ptr<std::vector<std::uint8_t>> pcm;
    std::shared_ptr<std::vector<std::uint8_t>> calibration;
};

} // namespace Orlune
