/*
 * Places a test block of exactly the requested size at a 128-byte boundary, or a chosen offset
 * past one, and detects writes beyond its end by a byte pattern.
 */
#include "engines/GuardedBlock.h"

#include <cstring>

namespace enginetest {
namespace {

uint8_t guardPattern(size_t i)
{
    return static_cast<uint8_t>(0xA5 ^ (i * 31));
}

} // namespace

GuardedBlock::GuardedBlock(size_t size, size_t misalignment)
    : storage_(new uint8_t[size + 128 + misalignment + kGuardBytes]), size_(size)
{
    const auto raw = reinterpret_cast<uintptr_t>(storage_.get());
    // Rounds up by at most 127 bytes, which the 128 spare bytes in the allocation cover.
    const uintptr_t aligned = (raw + 127) & ~uintptr_t{127};
    base_ = storage_.get() + (aligned - raw) + misalignment;
    for (size_t i = 0; i < kGuardBytes; ++i)
        base_[size_ + i] = guardPattern(i);
}

bool GuardedBlock::guardsIntact() const
{
    for (size_t i = 0; i < kGuardBytes; ++i)
        if (base_[size_ + i] != guardPattern(i))
            return false;
    return true;
}

void GuardedBlock::poison(uint8_t value)
{
    std::memset(base_, value, size_);
}

} // namespace enginetest
