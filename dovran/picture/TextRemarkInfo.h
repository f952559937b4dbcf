#pragma once

#include <cstdint>
#include <string>

namespace Orlune {

// A picture's text remark, its bytes as the file stores them.
struct TextRemarkInfo
{
    // The character set of UTF-8 text; the loader reads text only of this set and of set 0.
    static constexpr std::uint8_t utf8CharacterSet = 7;

    std::int32_t characterSet = 0;
    std::string text;
    std::int32_t reserved = 0;
};

} // namespace Orlune
