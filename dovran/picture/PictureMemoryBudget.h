#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Orlune {

// Bounds the bytes that the loads of one import hold at once: each load reserves what it will
// hold before it reads its file and gives it back when it is done. A reservation above the whole
// budget is cut to the budget, so that a large file still loads, alone. Any thread.
class PictureMemoryBudget
{
public:
    explicit PictureMemoryBudget(std::int64_t bytes);

    // Held bytes, given back when it goes.
    class Reservation
    {
    public:
        Reservation(PictureMemoryBudget &budget, std::int64_t bytes);
        ~Reservation();
        Reservation(const Reservation &) = delete;
        Reservation &operator=(const Reservation &) = delete;

    private:
        PictureMemoryBudget &m_budget;
        std::int64_t m_bytes;
    };

    std::int64_t capacity() const { return m_capacity; }
    // Bytes reserved now; for tests.
    std::int64_t reserved() const;

private:
    std::int64_t acquire(std::int64_t bytes);
    void release(std::int64_t bytes);

    const std::int64_t m_capacity;
    std::int64_t m_reserved = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
};

} // namespace Orlune
