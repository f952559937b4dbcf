/*
 * Tests a pool of workers that takes jobs by priority, tells a job's handle before and after the
 * run, survives exceptions and drops its queue on stop. Where order matters, BusyGroup holds each
 * worker at a Gate while the test fills the queue, then frees a single one, so the jobs run one
 * after another and the Journal has a predictable order. Jobs refer to objects on the test's
 * stack, so these must outlive the workers or the jobs must have ended first.
 */
#include "cplusplusx/BackgroundWorkGroup.h"
#include "cplusplusx/ThreadException.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cplusplusx;
using namespace std::chrono_literals;

namespace {

// A job that holds its worker until released, so tests can fill the queue behind busy workers.
class Gate
{
public:
    // Serves one job only: a promise can be set once and its future taken once, so a second call
    // would throw std::future_error. If open() came first, the wait returns at once.
    void block()
    {
        m_entered.set_value();
        m_open.get_future().wait();
    }
    void waitEntered() { m_enteredFuture.wait(); }
    void open() { m_open.set_value(); }

private:
    std::promise<void> m_entered;
    // Initialised from m_entered, which therefore has to be declared before it. Being shared, it
    // can be waited on more than once.
    std::shared_future<void> m_enteredFuture = m_entered.get_future().share();
    std::promise<void> m_open;
};

// Records, in one list, the order in which jobs and handle calls happen.
class Journal
{
public:
    void add(const std::string &entry)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<std::string> entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The copy is made while the lock is held, so the caller can read it while workers go on
        // adding.
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_entries;
};

// Writes each call as state and priority, such as "state1:5" before the job of priority 5 and
// "state2:5" after it. Answering false makes the group skip the job. The journal is held by
// reference and must outlive the handle.
class RecordingHandle : public TaskHandle
{
public:
    RecordingHandle(std::int32_t priority, Journal &journal, bool allowRun = true)
        : m_priority(priority), m_journal(journal), m_allowRun(allowRun) {}
    std::int32_t priority() const override { return m_priority; }
    bool onStateChanged(std::int32_t state) override
    {
        m_journal.add("state" + std::to_string(state) + ":" + std::to_string(m_priority));
        return m_allowRun;
    }

private:
    std::int32_t m_priority;
    Journal &m_journal;
    bool m_allowRun;
};

// Occupies every worker of a fresh group; gates[0] is released first.
struct BusyGroup
{
    // Returns only when each worker sits in its own gate, so that jobs posted afterwards stay
    // queued until releaseOne().
    explicit BusyGroup(std::size_t requested = 2) : group(requested)
    {
        // Sized by the workers really started, since the group may clamp the requested number; a
        // gate too few would leave a worker free to take queued jobs.
        gates.resize(group.threadCount());
        for (auto &gate : gates) {
            gate = std::make_unique<Gate>();
            group.post(nullptr, [g = gate.get()] { g->block(); });
        }
        for (auto &gate : gates)
            gate->waitEntered();
    }
    ~BusyGroup()
    {
        // Starts at the first gate still closed, because opening one twice would throw. The gates
        // must open before stop(), which waits for running jobs and would otherwise never return.
        for (std::size_t i = released; i < gates.size(); ++i)
            gates[i]->open();
        group.stop();
    }
    // May be called at most once for each gate, as the index is not checked.
    void releaseOne() { gates[released++]->open(); }

    // Members are destroyed in reverse order, so the gates go before the group; that works because
    // the destructor body has already stopped the workers that use them.
    BackgroundWorkGroup group;
    std::vector<std::unique_ptr<Gate>> gates;
    std::size_t released = 0;
};

// Polls for up to 60 seconds. A failed assertion here ends only this function, so a caller that
// goes on to index into the result has to check its size itself.
void waitFor(const std::function<bool()> &condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(condition());
}

} // namespace

TEST(BackgroundWorkGroup, WorkerCountIsClampedBetweenTwoAndThirtyTwo)
{
    struct Row { std::uint64_t requested; unsigned hardware; std::size_t expected; };
    // A request of 0 means one less than the hardware count, so 8 gives 7, while 64 gives 63 and
    // is cut to 32. An unknown hardware count of 0 ends at the upper limit, not the lower. The
    // request of 2 to the power 40 has only zeros in its low 32 bits: cut to that width it would
    // pass for 0 and give 7.
    const Row rows[] = {
        {1, 8, 2},   {0, 1, 2},  {0, 0, 32}, {100, 8, 32}, {0, 8, 7},
        {2, 8, 2},   {32, 8, 32}, {33, 8, 32}, {0, 2, 2},  {0, 64, 32},
        {std::uint64_t(1) << 40, 8, 32},
    };
    for (const Row &row : rows)
        EXPECT_EQ(BackgroundWorkGroup::workerCount(row.requested, row.hardware), row.expected)
            << "requested " << row.requested << ", hardware " << row.hardware;
}

TEST(BackgroundWorkGroup, StartsTheWorkersAndBecomesTheInstance)
{
    BackgroundWorkGroup group(3);
    EXPECT_EQ(group.threadCount(), 3u);
    EXPECT_EQ(BackgroundWorkGroup::instance, &group);
    group.stop();
    // Stopping removes the workers, yet the group remains the instance.
    EXPECT_EQ(group.threadCount(), 0u);
    EXPECT_EQ(BackgroundWorkGroup::instance, &group);
}

TEST(BackgroundWorkGroup, RunsJobsWithBoundArgumentsAndMemberFunctions)
{
    struct Sink { std::promise<int> result; void put(int a, int b) { result.set_value(a * b); } } sink;
    std::promise<std::string> text;
    BackgroundWorkGroup group(2);
    group.post(nullptr, [&text](const std::string &s, int n) { text.set_value(s + std::to_string(n)); },
               std::string("job"), 7);
    group.post(nullptr, &Sink::put, &sink, 6, 7);
    // Waiting for both results keeps text and sink alive until the jobs have set them.
    EXPECT_EQ(text.get_future().get(), "job7");
    EXPECT_EQ(sink.result.get_future().get(), 42);
    group.stop();
}

TEST(BackgroundWorkGroup, TakesTheHighestPriorityFirstAndRanksHandlelessJobsAsThree)
{
    // Declared before the group, so that it is destroyed after the workers that write to it have
    // stopped.
    Journal journal;
    BusyGroup busy;
    // Posted as 1, 5, 3, 4, 2, none, 0, so running them in the order of posting would fail the
    // test.
    for (int priority : {1, 5, 3})
        busy.group.post(std::make_shared<RecordingHandle>(priority, journal),
                        [&journal, priority] { journal.add("run:" + std::to_string(priority)); });
    busy.group.post(std::make_shared<RecordingHandle>(4, journal), [&journal] { journal.add("run:4"); });
    busy.group.post(std::make_shared<RecordingHandle>(2, journal), [&journal] { journal.add("run:2"); });
    busy.group.post(nullptr, [&journal] { journal.add("run:none"); });
    busy.group.post(std::make_shared<RecordingHandle>(0, journal), [&journal] { journal.add("run:0"); });

    busy.releaseOne(); // a single free worker takes the queue in priority order
    // Six jobs with a handle leave three entries each and the one without leaves one: 6 * 3 + 1 =
    // 19.
    waitFor([&] { return journal.entries().size() == 19; });
    const std::vector<std::string> expected = {
        "state1:5", "run:5", "state2:5", "state1:4", "run:4", "state2:4",
        // the handleless job ranks with 3; their order between themselves is not defined
    };
    const auto entries = journal.entries();
    // Must end the test on a mismatch, since the ranges below reach up to entry 19.
    ASSERT_EQ(entries.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 6), expected);
    const std::vector<std::string> middle(entries.begin() + 6, entries.begin() + 10);
    const std::vector<std::string> noneFirst = {"run:none", "state1:3", "run:3", "state2:3"};
    const std::vector<std::string> threeFirst = {"state1:3", "run:3", "state2:3", "run:none"};
    EXPECT_TRUE(middle == noneFirst || middle == threeFirst);
    const std::vector<std::string> tail = {"state1:2", "run:2", "state2:2", "state1:1", "run:1",
                                           "state2:1", "state1:0", "run:0", "state2:0"};
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 10, entries.begin() + 19), tail);
}

TEST(BackgroundWorkGroup, AHandleThatSaysNoSkipsItsJobButStillHearsTheEnd)
{
    Journal journal;
    BusyGroup busy;
    bool ran = false;
    busy.group.post(std::make_shared<RecordingHandle>(3, journal, false), [&ran] { ran = true; });
    busy.releaseOne();
    // The second entry comes after the point where the job would have run, so ran is settled once
    // both are there.
    waitFor([&] { return journal.entries().size() == 2; });
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"state1:3", "state2:3"}));
    EXPECT_FALSE(ran);
}

TEST(BackgroundWorkGroup, ExceptionsEndTheJobNotTheWorker)
{
    // Static because the reporter below captures nothing and can reach only such variables.
    static std::vector<std::string> reported;
    static std::mutex reportedMutex;
    reported.clear(); // a repeated run starts from an empty list
    BackgroundWorkGroup::setFailureReporter([](const char *what) {
        std::lock_guard<std::mutex> lock(reportedMutex);
        reported.emplace_back(what);
    });
    Journal journal;
    {
        BusyGroup busy;
        // A ThreadException ends its job silently: it is absent from the reported list, while the
        // other two throws are in it.
        busy.group.post(std::make_shared<RecordingHandle>(9, journal), [] { throw ThreadException(); });
        busy.group.post(std::make_shared<RecordingHandle>(8, journal), [] { throw std::runtime_error("bad pixmap"); });
        busy.group.post(std::make_shared<RecordingHandle>(7, journal), [] { throw 42; });
        busy.group.post(std::make_shared<RecordingHandle>(6, journal), [&journal] { journal.add("run:6"); });
        busy.releaseOne(); // one worker meets every throw, then still runs the last job
        // Four jobs give two handle entries each and the last also records its run: 4 * 2 + 1 = 9.
        waitFor([&] { return journal.entries().size() == 9; });
    }
    // Taken away only after the block above has destroyed the group, when no worker can still
    // report; for the same reason the list is read below without its lock.
    BackgroundWorkGroup::setFailureReporter(nullptr);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"state1:9", "state2:9", "state1:8", "state2:8",
                                                           "state1:7", "state2:7", "state1:6", "run:6",
                                                           "state2:6"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"bad pixmap", "unknown exception"}));
}

TEST(BackgroundWorkGroup, StopDropsQueuedJobsAndWaitsForRunningOnes)
{
    Journal journal;
    auto group = std::make_unique<BackgroundWorkGroup>(2);
    Gate first, second;
    // Set only after the first gate opens, so finding it true once stop() has returned shows that
    // stop() waited for the job.
    std::atomic<bool> finished{false};
    group->post(nullptr, [&] { first.block(); finished = true; });
    group->post(nullptr, [&] { second.block(); });
    first.waitEntered();
    second.waitEntered();
    group->post(std::make_shared<RecordingHandle>(3, journal), [&journal] { journal.add("queued ran"); });

    // Runs on a thread of its own because stop() blocks until the gates open, and this thread has
    // to open them.
    auto stopping = std::async(std::launch::async, [&] { group->stop(); });
    // Open the gates only once stop() has begun, or a freed worker may legally take the queued job.
    waitFor([&] { return group->stopping(); });
    EXPECT_EQ(stopping.wait_for(50ms), std::future_status::timeout); // running jobs hold it up
    first.open();
    second.open();
    stopping.get();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(journal.entries().empty()); // dropped without any handle call
    EXPECT_EQ(group->threadCount(), 0u);

    // A job posted after the stop is dropped in the same way, with no run and no call to its
    // handle.
    group->post(std::make_shared<RecordingHandle>(3, journal), [&journal] { journal.add("late ran"); });
    group->stop(); // a second stop returns at once
    // Leaves time for a wrongly accepted job to show itself in the journal.
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(journal.entries().empty());
}

TEST(BackgroundWorkGroup, ManyPostersFromManyThreadsAllRun)
{
    constexpr int kPosters = 6;
    constexpr int kJobsEach = 5000;
    std::atomic<int> count{0};
    BackgroundWorkGroup group(4);
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p)
        posters.emplace_back([&] {
            for (int i = 0; i < kJobsEach; ++i)
                group.post(nullptr, [&count] { count.fetch_add(1, std::memory_order_relaxed); });
        });
    for (auto &t : posters)
        t.join();
    // a job may post another job
    group.post(nullptr, [&] { group.post(nullptr, [&count] { count.fetch_add(1); }); });
    // The expected count is 6 * 5000 from the posters plus 1 from the nested job, 30001. It has to
    // be reached before stop(), which would drop whatever is still queued.
    waitFor([&] { return count.load() == kPosters * kJobsEach + 1; });
    group.stop();
}
