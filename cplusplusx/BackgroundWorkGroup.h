#pragma once

#include "SpinReadWriteLock.h"
#include "TaskHandle.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace cplusplusx {

// A fixed pool of 2 to 32 worker threads running jobs posted from any thread, the job of highest
// priority first. Jobs of equal priority run in no defined order, concurrently. There are no
// results and no waiting: a job reports its end by its own means.
//
// A job may end itself early by throwing ThreadException. Any other exception is caught by the
// worker, reported through the failure reporter, and the worker goes on.
class BackgroundWorkGroup
{
public:
    using FailureReporter = void (*)(const char *what);

    // threadCount 0 stands for the hardware thread count less one; see workerCount().
    explicit BackgroundWorkGroup(std::uint64_t threadCount);
    virtual ~BackgroundWorkGroup();
    BackgroundWorkGroup(const BackgroundWorkGroup &) = delete;
    BackgroundWorkGroup &operator=(const BackgroundWorkGroup &) = delete;

    // Queues f(args...). handle may be empty (priority 3, no veto). After stop() the job is
    // dropped unrun and the handle is never asked. Callable from any thread, jobs included.
    template <class F, class... Args>
    void post(std::shared_ptr<TaskHandle> handle, F &&f, Args &&...args)
    {
        enqueue(std::move(handle),
                [f = std::forward<F>(f), bound = std::make_tuple(std::forward<Args>(args)...)]() mutable {
                    std::apply(f, bound);
                });
    }

    // Drops every queued job unrun, lets running jobs finish and joins all workers. Must not be
    // called from a job; a second call returns at once. The destructor stops a running group.
    void stop();

    // True from the moment stop() begins: every post from then on is dropped unrun.
    bool stopping() const { return m_stop.load(std::memory_order_acquire); }

    std::size_t threadCount() const { return m_threads.size(); }

    // The number of workers started for a requested count, given the reported hardware threads.
    static std::size_t workerCount(std::uint64_t requested, unsigned hardwareThreads);

    // Where a job's unexpected exception is reported; stderr by default. Set before posting.
    static void setFailureReporter(FailureReporter reporter);

    // The most recently constructed group; null once it has been destroyed.
    static BackgroundWorkGroup *instance;

private:
    struct Entry
    {
        std::int32_t priority;
        std::shared_ptr<TaskHandle> handle;
        std::function<void()> job;
    };

    static bool lowerPriority(const Entry &a, const Entry &b);
    void enqueue(std::shared_ptr<TaskHandle> handle, std::function<void()> job);
    void workerLoop();
    static void runGuarded(std::function<void()> &job);

    std::vector<std::thread> m_threads;
    SpinReadWriteLock m_threadsLock;
    std::vector<Entry> m_queue; // max-heap on priority
    std::mutex m_queueMutex;
    std::condition_variable m_jobCondition;
    std::atomic<bool> m_stop{false};
};

} // namespace cplusplusx
