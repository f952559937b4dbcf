#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace Orlune {

// Reads of little-endian fields inside blocks whose size the caller has checked.
namespace LittleEndian {

inline std::uint16_t u16(const void *block, std::size_t at)
{
    const auto *p = static_cast<const std::uint8_t *>(block) + at;
    return std::uint16_t(p[0] | (p[1] << 8));
}

inline std::uint32_t u32(const void *block, std::size_t at)
{
    const auto *p = static_cast<const std::uint8_t *>(block) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::int32_t i32(const void *block, std::size_t at) { return std::int32_t(u32(block, at)); }

inline float f32(const void *block, std::size_t at)
{
    const std::uint32_t bits = u32(block, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::uint8_t u8(const void *block, std::size_t at) { return static_cast<const std::uint8_t *>(block)[at]; }

// The text at the start of a field of fieldSize bytes, up to its first NUL or the field's end.
inline std::string text(const void *block, std::size_t at, std::size_t fieldSize)
{
    const char *p = static_cast<const char *>(block) + at;
    const void *nul = std::memchr(p, 0, fieldSize);
    return std::string(p, nul ? static_cast<const char *>(nul) - p : fieldSize);
}

} // namespace LittleEndian
} // namespace Orlune
