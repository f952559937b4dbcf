#include "cplusplusx/SharedWork.h"
#include "cplusplusx/BackgroundWorkGroup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace cplusplusx;

namespace {

// Runs every item once, on the caller and the pool's workers, and returns only after the last.
TEST(SharedWork, EveryItemRunsOnceAndTheCallWaitsForAll)
{
    BackgroundWorkGroup pool(4);
    std::vector<std::atomic<int>> runs(500);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    runShared(
        runs.size(),
        [&](std::size_t i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            {
                const std::lock_guard<std::mutex> lock(mutex);
                threads.insert(std::this_thread::get_id());
            }
            ++runs[i];
        },
        &pool, pool.threadCount());
    for (std::size_t i = 0; i < runs.size(); ++i)
        ASSERT_EQ(runs[i].load(), 1) << i;
    EXPECT_GT(threads.size(), 1u) << "the pool's workers took items too";
}

// A caller that is itself a job of a pool whose every worker is busy finishes the items alone;
// without a pool the caller runs them all.
TEST(SharedWork, ABusyOrMissingPoolLeavesTheItemsToTheCaller)
{
    BackgroundWorkGroup pool(2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    pool.post(nullptr, [released] { released.wait(); });
    std::promise<int> sum;
    pool.post(nullptr, [&pool, &sum] {
        std::atomic<int> total{0};
        runShared(
            100, [&total](std::size_t i) { total += int(i); }, &pool, pool.threadCount());
        sum.set_value(total);
    });
    EXPECT_EQ(sum.get_future().get(), 4950);
    release.set_value();

    std::vector<std::thread::id> ran;
    runShared(
        3, [&ran](std::size_t) { ran.push_back(std::this_thread::get_id()); }, nullptr, 8);
    EXPECT_EQ(ran, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// The first exception reaches the caller after every item has ended; later items are skipped.
TEST(SharedWork, AnItemsExceptionReachesTheCaller)
{
    BackgroundWorkGroup pool(3);
    std::atomic<int> ran{0};
    EXPECT_THROW(runShared(
                     1000,
                     [&ran](std::size_t i) {
                         ++ran;
                         if (i == 10)
                             throw std::runtime_error("item 10");
                         // Items that take a while, so that a thrower descheduled on a loaded
                         // machine is not overtaken by the whole rest of the work.
                         std::this_thread::sleep_for(std::chrono::milliseconds(1));
                     },
                     &pool, pool.threadCount()),
                 std::runtime_error);
    EXPECT_LT(ran.load(), 1000);
    runShared(
        0, [](std::size_t) { FAIL() << "no item"; }, &pool, 3);
}

} // namespace
