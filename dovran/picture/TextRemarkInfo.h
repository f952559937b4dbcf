#pragma once

#include <cstdint>
#include <string>

namespace Orlune {

// A picture's text remark, its bytes as the file stores them.
struct TextRemarkInfo
{
    std::int32_t characterSet = 0;
    std::string text;
    std::int32_t reserved = 0;
};

} // namespace Orlune
