/*
 * Runs posted jobs on a fixed set of threads that share one heap, guarded by m_queueMutex. enqueue
 * pushes an entry and wakes a worker; the worker pops the top entry, asks its handle for consent,
 * and runs the job outside the lock. stop() raises m_stop, empties the heap and joins the workers,
 * after which the group cannot be started again.
 */
#include "BackgroundWorkGroup.h"

#include "ThreadException.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace cplusplusx {

BackgroundWorkGroup *BackgroundWorkGroup::instance = nullptr;

namespace {

constexpr std::size_t kMinWorkers = 2;
constexpr std::size_t kMaxWorkers = 32;

void reportToStderr(const char *what)
{
    std::fprintf(stderr, "BackgroundWorkGroup: job failed: %s\n", what);
}

std::atomic<BackgroundWorkGroup::FailureReporter> g_reporter{reportToStderr};

} // namespace

std::size_t BackgroundWorkGroup::workerCount(std::uint64_t requested, unsigned hardwareThreads)
{
    std::uint64_t count = requested;
    if (count == 0)
        count = static_cast<std::uint32_t>(hardwareThreads - 1u); // 0 reported gives 4294967295
    // With 8 hardware threads the default is 7; with 1 it is 0, raised to 2; with 0 reported the
    // wrapped value is cut to 32.
    count = std::min<std::uint64_t>(count, kMaxWorkers);
    return std::max<std::size_t>(static_cast<std::size_t>(count), kMinWorkers);
}

void BackgroundWorkGroup::setFailureReporter(FailureReporter reporter)
{
    g_reporter.store(reporter ? reporter : reportToStderr);
}

BackgroundWorkGroup::BackgroundWorkGroup(std::uint64_t threadCount)
{
    const std::size_t n = workerCount(threadCount, std::thread::hardware_concurrency());
    m_threads.reserve(n);
    // Workers may take jobs before this loop ends. That works because the queue, mutex, condition
    // and stop flag are initialized before the constructor body runs.
    for (std::size_t i = 0; i < n; ++i) {
        m_threadsLock.writeLock();
        m_threads.emplace_back(&BackgroundWorkGroup::workerLoop, this);
        m_threadsLock.writeUnlock();
    }
    instance = this;
}

// Owners stop the group first; stopping here too keeps a forgotten stop from aborting the process.
BackgroundWorkGroup::~BackgroundWorkGroup()
{
    stop();
    // Code that posts through instance must never reach a group that is gone.
    if (instance == this)
        instance = nullptr;
}

bool BackgroundWorkGroup::lowerPriority(const Entry &a, const Entry &b)
{
    return a.priority < b.priority;
}

void BackgroundWorkGroup::enqueue(std::shared_ptr<TaskHandle> handle, std::function<void()> job)
{
    if (m_stop.load(std::memory_order_acquire))
        return;
    // The priority is read once and stored, so a handle that later answers differently cannot
    // break the heap order.
    const std::int32_t priority = handle ? handle->priority() : TaskHandle::defaultPriority;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queue.push_back(Entry{priority, std::move(handle), std::move(job)});
    std::push_heap(m_queue.begin(), m_queue.end(), lowerPriority);
    m_jobCondition.notify_one();
}

void BackgroundWorkGroup::workerLoop()
{
    while (!m_stop.load(std::memory_order_acquire)) {
        std::shared_ptr<TaskHandle> handle;
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_jobCondition.wait(lock, [this] { return m_stop.load() || !m_queue.empty(); });
            if (m_stop.load())
                return;
            Entry &top = m_queue.front();
            handle = top.handle;
            // The handle is asked while m_queueMutex is held, so its answer must not post to this
            // group. After a veto job stays empty, yet the entry is still removed and Finished is
            // still told.
            if (!handle || handle->onStateChanged(TaskHandle::AboutToRun))
                job = std::move(top.job);
            std::pop_heap(m_queue.begin(), m_queue.end(), lowerPriority);
            m_queue.pop_back();
        }
        if (job)
            runGuarded(job);
        if (handle)
            handle->onStateChanged(TaskHandle::Finished);
    }
}

void BackgroundWorkGroup::runGuarded(std::function<void()> &job)
{
    // An exception that left the thread function would end the process.
    try {
        job();
    } catch (const ThreadException &) {
        // the job ended itself early
    } catch (const std::exception &e) {
        g_reporter.load()(e.what());
    } catch (...) {
        g_reporter.load()("unknown exception");
    }
}

void BackgroundWorkGroup::stop()
{
    m_stop.store(true, std::memory_order_release);
    std::vector<Entry> dropped;
    {
        // Notifying under the mutex means a worker about to sleep cannot miss the stop. The swap
        // lets dropped jobs be destroyed after the lock is released, since their destructors may
        // run code, as withDropNotice does.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped.swap(m_queue);
        m_jobCondition.notify_all();
    }
    dropped.clear();
    for (std::thread &t : m_threads)
        t.join();
    // Leaves nothing to join for a second stop(), and makes threadCount() 0.
    m_threads.clear();
}

} // namespace cplusplusx
