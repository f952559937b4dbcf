/*
 * Holds the lock in m_state (0 free, -1 taken) and records the owner's thread id beside it for
 * nested locking and the unlock check.
 */
#include "SpinReadWriteLock.h"

#include <stdexcept>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

namespace cplusplusx {

std::uint32_t currentThreadId()
{
    thread_local const std::uint32_t id = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    return id;
}

SpinReadWriteLock::SpinReadWriteLock(bool yieldWhileSpinning)
    : m_yield(yieldWhileSpinning)
{
}

void SpinReadWriteLock::writeLock()
{
    const std::uint32_t self = currentThreadId();
    if (m_owner.load(std::memory_order_acquire) == self)
        return;
    m_waitingWriters.fetch_add(1, std::memory_order_relaxed);
    std::int32_t expected = 0;
    while (!m_state.compare_exchange_weak(expected, -1, std::memory_order_acquire)) {
        // A failed exchange stores the current value in expected. Left at -1, the next try would
        // match a held lock and appear to take it.
        expected = 0;
        if (m_yield)
            std::this_thread::yield();
    }
    m_waitingWriters.fetch_sub(1, std::memory_order_relaxed);
    m_owner.store(self, std::memory_order_release);
}

void SpinReadWriteLock::writeUnlock()
{
    if (m_owner.load(std::memory_order_acquire) != currentThreadId())
        throw std::runtime_error("writeLock/Unlock mismatch");
    // The owner is cleared before the state is freed; the other way round, this store could erase
    // the id of the next writer.
    m_owner.store(0, std::memory_order_release);
    m_state.exchange(0, std::memory_order_release);
}

} // namespace cplusplusx
