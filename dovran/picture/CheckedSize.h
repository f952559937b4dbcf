#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace Orlune {

// The product of sizes read from a file (counts x sizes x channels), or nothing when it does not
// fit in 64 bits: a wrapped product is small and passes every later check against a block's
// length, and the allocation behind it is not. Check before anything is allocated by it.
inline std::optional<std::uint64_t> checkedProduct(std::initializer_list<std::uint64_t> factors)
{
    std::uint64_t product = 1;
    for (const std::uint64_t factor : factors)
        if (__builtin_mul_overflow(product, factor, &product))
            return std::nullopt;
    return product;
}

} // namespace Orlune
