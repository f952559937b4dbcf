#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlune {

// The recording and parameters that the leak models take, as the file stores them.
struct GasLeakingPCM
{
    std::int32_t params[4] = {0, 0, 0, 0};
    QString version;
    std::uint8_t flags[2] = {0, 0};
    std::uint32_t values[7] = {0, 0, 0, 0, 0, 0, 0};
    std::int32_t pcmLength = 0;
    std::shared_ptr<std::vector<std::uint8_t>> pcm;
};

} // namespace Orlune
