#pragma once

#include <QString>
#include <cstdint>

namespace Orlune {

// The value texts of the picture information page.

// Seconds since the epoch, taken as an unsigned 32-bit number, in local time: "yyyy/MM/dd hh:mm:ss".
QString captureTimeText(std::uint64_t seconds);
// "2 x" for a whole scale, "1.5 x" (one decimal) otherwise.
QString displayScaleText(float scale);
// "640 * 480".
QString resolutionText(std::int32_t width, std::int32_t height);
// The low 32 bits of the size, unsigned, in MiB with one decimal: "1.3 M".
QString fileSizeText(std::int64_t bytes);

} // namespace Orlune
