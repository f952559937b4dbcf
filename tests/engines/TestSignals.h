#pragma once

#include <cstdint>

namespace enginetest {

// Integer generator shared with the oracle scripts (refdata.py's Lcg), so that both sides build
// the same inputs without storing them.
class Lcg
{
public:
    explicit Lcg(uint32_t seed) : state_(seed) {}
    uint32_t next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_;
    }
    // Uniform integer in lo..hi.
    int32_t uniform(int32_t lo, int32_t hi)
    {
        return lo + static_cast<int32_t>((next() >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }

private:
    uint32_t state_;
};

} // namespace enginetest
