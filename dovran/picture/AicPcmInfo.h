#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

// The cameras record at 192 kHz; the picture files do not say so.
constexpr std::int32_t kRecordingSampleRate = 192000;

// A picture's recording. The channel count is also the stride of one frame in the interleaved PCM.
struct AicPcmInfo
{
    std::uint16_t channels = 0;
    std::int32_t sampleRate = kRecordingSampleRate;
    // Words at offsets 8, 12 and 16 of the file's data header.
    std::int32_t headerWords[3] = {0, 0, 0};
    QString description;
    std::shared_ptr<std::vector<std::int16_t>> channel0 = std::make_shared<std::vector<std::int16_t>>();
    std::shared_ptr<std::vector<std::int16_t>> filteredChannel0 = std::make_shared<std::vector<std::int16_t>>();
    std::shared_ptr<std::vector<std::uint8_t>> pcm;
    std::shared_ptr<std::vector<std::uint8_t>> calibration;
};

} // namespace Orlune
