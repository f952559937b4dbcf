/*
 * Helpers that append, overwrite and read 32-bit values byte by byte, so the result does not
 * depend on the byte order of the machine.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Little-endian byte writing shared by the picture file builders.
namespace keldratest::filebytes {

using Bytes = std::vector<std::uint8_t>;

inline void requireSize(const Bytes &bytes, std::size_t size, const char *what)
{
    if (bytes.size() != size)
        throw std::invalid_argument(std::string(what) + " must be " + std::to_string(size) + " bytes");
}

inline void append(Bytes &out, const Bytes &bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

inline void appendU32(Bytes &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

inline void putU32(Bytes &bytes, std::size_t position, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(position + std::size_t(i)) = std::uint8_t(value >> (8 * i));
}

inline std::uint32_t u32(const Bytes &bytes, std::size_t position)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t(bytes.at(position + std::size_t(i))) << (8 * i);
    return value;
}

} // namespace keldratest::filebytes
