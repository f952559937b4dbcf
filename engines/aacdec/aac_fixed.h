#ifndef KELDRA_ENGINES_AAC_FIXED_H
#define KELDRA_ENGINES_AAC_FIXED_H

#include <stdint.h>

// Fixed-point helpers of the AAC decoder. Shifts of negative values are arithmetic (as on every
// compiler the project builds with); no helper shifts by 32 or more or overflows.
namespace aacdec {

// The upper 32 bits of the 64-bit product.
inline int32_t mulShift32(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b) >> 32);
}

// a * b for b in Q31, rounded.
inline int32_t mulQ31(int32_t a, int32_t b)
{
    return static_cast<int32_t>((static_cast<int64_t>(a) * b + (int64_t(1) << 30)) >> 31);
}

// Saturates to the symmetric range -(2^31 - 1) .. 2^31 - 1, so that every result can be negated.
inline int32_t saturate32(int64_t v)
{
    return v > INT32_MAX ? INT32_MAX : v < -INT32_MAX ? -INT32_MAX : static_cast<int32_t>(v);
}

// v * 2^-shift: a right shift capped at 31 for shift > 0, a saturating left shift capped at 31
// otherwise.
inline int32_t scaleByPowerOfTwo(int32_t v, int shift)
{
    if (shift > 0)
        return v >> (shift > 31 ? 31 : shift);
    const int left = -shift > 31 ? 31 : -shift;
    return saturate32(static_cast<int64_t>(v) * (int64_t(1) << left));
}

// Number of bits of the magnitude (0 for 0).
inline int bitLength(uint32_t v)
{
    return v ? 32 - __builtin_clz(v) : 0;
}

inline uint32_t magnitude(int32_t v)
{
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

} // namespace aacdec

#endif
