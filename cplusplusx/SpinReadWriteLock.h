#pragma once

#include <atomic>
#include <cstdint>

namespace cplusplusx {

// A writer-only spin lock, re-entrant for its owner: a nested writeLock by the owner returns at
// once and a single writeUnlock releases it. Unlocking from another thread throws
// std::runtime_error("writeLock/Unlock mismatch").
class SpinReadWriteLock
{
public:
    explicit SpinReadWriteLock(bool yieldWhileSpinning = true);
    SpinReadWriteLock(const SpinReadWriteLock &) = delete;
    SpinReadWriteLock &operator=(const SpinReadWriteLock &) = delete;

    void writeLock();
    void writeUnlock();

private:
    const bool m_yield;
    std::atomic<std::uint32_t> m_owner{0};
    std::atomic<std::int32_t> m_state{0};
    std::atomic<std::uint32_t> m_waitingWriters{0};
};

// The kernel's id of the calling thread (never 0).
std::uint32_t currentThreadId();

} // namespace cplusplusx
