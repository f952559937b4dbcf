/*
 * A gate that counts bytes: a Reservation blocks in its constructor until its amount fits beside
 * those already held, and its destructor gives back the same amount and wakes the waiters.
 */
#include "dovran/picture/PictureMemoryBudget.h"

#include <algorithm>

namespace Orlune {

PictureMemoryBudget::PictureMemoryBudget(std::int64_t bytes) : m_capacity(std::max<std::int64_t>(1, bytes)) {}

std::int64_t PictureMemoryBudget::acquire(std::int64_t bytes)
{
    // With a capacity of 100, a request for 250 becomes 100 and waits until nothing else is
    // reserved. The cut amount is returned, so that release subtracts exactly what was added here.
    bytes = std::clamp<std::int64_t>(bytes, 0, m_capacity);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_released.wait(lock, [&] { return m_reserved + bytes <= m_capacity; });
    m_reserved += bytes;
    return bytes;
}

void PictureMemoryBudget::release(std::int64_t bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reserved -= bytes;
    }
    // Waiters want different amounts, so waking a single one could pick one that still does not
    // fit.
    m_released.notify_all();
}

std::int64_t PictureMemoryBudget::reserved() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_reserved;
}

PictureMemoryBudget::Reservation::Reservation(PictureMemoryBudget &budget, std::int64_t bytes)
    : m_budget(budget), m_bytes(budget.acquire(bytes))
{
}

PictureMemoryBudget::Reservation::~Reservation() { m_budget.release(m_bytes); }

} // namespace Orlune
