/*
 * Splits a loop between the calling thread and pool jobs through one shared Items object. Each
 * thread draws the next index from an atomic counter until none is left; the caller then waits
 * until the finished count reaches the total and rethrows a stored failure. The shared pointer
 * held by each helper job keeps Items alive for late starters.
 */
#include "SharedWork.h"

#include "BackgroundWorkGroup.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace cplusplusx {
namespace {

// Shared with the helper jobs, which may start after the call has returned: they then find no
// item left and never touch the caller's work.
struct Items
{
    Items(std::size_t n, std::function<void(std::size_t)> w)
        : count(n)
        , work(std::move(w))
    {
    }

    const std::size_t count;
    const std::function<void(std::size_t)> work;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false}; // the items after a failure are taken but not run
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::size_t finished = 0;
    std::exception_ptr failure;

    bool runNext()
    {
        const std::size_t item = next.fetch_add(1);
        if (item >= count)
            return false;
        std::exception_ptr thrown;
        if (!failed.load()) {
            try {
                work(item);
            } catch (...) {
                thrown = std::current_exception();
                failed = true;
            }
        }
        {
            // Failed and skipped items count as finished too, or the caller would wait forever.
            // Counting under the mutex keeps the caller from missing the last wake-up between its
            // check and its sleep.
            const std::lock_guard<std::mutex> lock(mutex);
            ++finished;
            if (thrown && !failure)
                failure = thrown;
        }
        finishedOne.notify_all();
        return true;
    }

    void runAll()
    {
        while (runNext()) {}
    }
};

} // namespace

void runShared(std::size_t count, const std::function<void(std::size_t)> &work, BackgroundWorkGroup *pool,
               std::size_t helpers)
{
    if (count == 0)
        return;
    auto items = std::make_shared<Items>(count, work);
    // The caller takes items as well, so count - 1 helpers are enough: 3 items with 8 helpers
    // offered post 2 jobs. The early return for 0 keeps count - 1 from wrapping.
    if (pool)
        for (std::size_t i = 0; i < std::min(helpers, count - 1); ++i)
            pool->post(nullptr, [items] { items->runAll(); });
    items->runAll();
    std::unique_lock<std::mutex> lock(items->mutex);
    items->finishedOne.wait(lock, [&items] { return items->finished == items->count; });
    if (items->failure)
        std::rethrow_exception(items->failure);
}

void runShared(std::size_t count, const std::function<void(std::size_t)> &work)
{
    BackgroundWorkGroup *pool = BackgroundWorkGroup::instance;
    runShared(count, work, pool, pool ? pool->threadCount() : 0);
}

} // namespace cplusplusx
