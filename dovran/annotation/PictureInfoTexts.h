#pragma once

#include <QString>
#include <cstdint>

namespace Orlune {

// The value texts of the picture information page.

// Seconds since the epoch, taken as an unsigned 32-bit number, in local time: "yyyy/MM/dd hh:mm:ss".
QString captureTimeText(std::uint64_t seconds);
// "2 x", "1.5 x", "1.25 x": at most two decimals, without trailing zeros.
QString displayScaleText(float scale);
// "640 * 480".
QString resolutionText(std::int32_t width, std::int32_t height);
// The low 32 bits of the size, unsigned, in decimal units as file managers show them: "1.4 MB" from
// one million bytes on (one decimal), whole kilobytes rounded up below ("40 KB").
QString fileSizeText(std::int64_t bytes);

} // namespace Orlune
