/*
 * Exercises the write side of the lock with real threads: repeated taking by its owner, release by
 * a thread that does not hold it, and exclusion under contention.
 */
#include "cplusplusx/SpinReadWriteLock.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

using cplusplusx::SpinReadWriteLock;

TEST(SpinReadWriteLock, IsReentrantForItsOwnerAndReleasedByOneUnlock)
{
    SpinReadWriteLock lock;
    lock.writeLock();
    lock.writeLock();
    lock.writeUnlock();
    bool taken = false;
    // Two writeLock calls were answered by one writeUnlock; were the lock counting its depth, this
    // thread would spin for good and join would not return.
    std::thread other([&] { lock.writeLock(); taken = true; lock.writeUnlock(); });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(SpinReadWriteLock, UnlockByAnotherThreadThrowsMismatch)
{
    SpinReadWriteLock lock;
    EXPECT_THROW(lock.writeUnlock(), std::runtime_error);
    lock.writeLock();
    std::string message;
    std::thread other([&] {
        try {
            lock.writeUnlock();
        } catch (const std::runtime_error &e) {
            // Caught inside the thread, because an exception leaving a thread function ends the
            // process; only its text is carried out.
            message = e.what();
        }
    });
    other.join();
    EXPECT_EQ(message, "writeLock/Unlock mismatch");
    lock.writeUnlock();
}

TEST(SpinReadWriteLock, ExcludesWritersFromEachOther)
{
    SpinReadWriteLock lock;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                lock.writeLock();
                ++counter;
                lock.writeUnlock();
            }
        });
    for (auto &t : threads)
        t.join();
    // 4 threads × 20000 increments of a plain long; overlapping writers would lose some.
    EXPECT_EQ(counter, 80000);
}
