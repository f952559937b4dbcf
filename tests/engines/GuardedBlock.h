#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace enginetest {

// A caller block for an engine: exactly `size` usable bytes at a 128-byte aligned base (or at
// base + misalignment), followed by guard bytes that the engine must never touch. Like the
// workstation's blocks, the usable bytes start uninitialised.
class GuardedBlock
{
public:
    explicit GuardedBlock(size_t size, size_t misalignment = 0);

    void *base() { return base_; }
    size_t size() const { return size_; }
    // True while every guard byte after the block still holds its pattern.
    bool guardsIntact() const;
    // Fills the usable part with a pattern, so that reads of memory never written show up.
    void poison(uint8_t value);

private:
    static constexpr size_t kGuardBytes = 4096;
    std::unique_ptr<uint8_t[]> storage_;
    uint8_t *base_ = nullptr;
    size_t size_ = 0;
};

} // namespace enginetest
