/*
 * Runs tasks through the two background processors and checks thread, priority, order and pacing.
 * The processor tests emit signalTaskComing and watch an atomic flag that the task sets. The
 * free-time tests post work through IdleProcesser and let FreeTimeRecorder log when and where it
 * ran on the GUI thread. waitFor has to spin the GUI event loop before the log is read, because
 * free-time tasks need that loop to run. Both processors are static instances shared by the tests,
 * so a task left behind by one test could still run during the next.
 */
#include "ServiceTestSupport.h"

#include "dovran/app/DelayedProcesser.h"
#include "dovran/app/IdleProcesser.h"
#include "dovran/app/TServer.h"

#include <QTest>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Orlune::DelayedProcesser;
using Orlune::IdleProcesser;

// Lower bound for two distances: from the end of one free-time task to the start of the next, and
// from posting to the first start.
constexpr auto kFreeTimeGap = std::chrono::milliseconds(5);

// What the GUI thread saw of the free-time tasks, in the order they ran.
struct Turn
{
    int id;
    Clock::time_point start;
    Clock::time_point end;
    bool onGui;
};

// Build it on the GUI thread, since m_gui takes the id of the constructing thread. Its tasks hold
// a bare pointer to the recorder, so it has to outlive the ones it has handed out.
class FreeTimeRecorder
{
public:
    Orlune::TaskFunction task(int id, std::chrono::microseconds work = std::chrono::microseconds(500))
    {
        return [this, id, work] {
            Turn turn{id, Clock::now(), {}, std::this_thread::get_id() == m_gui};
            std::this_thread::sleep_for(work);
            turn.end = Clock::now();
            // The lock is taken after the work, so turns() can poll while a task sleeps. Entries
            // are therefore stored in order of completion.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_turns.push_back(turn);
        };
    }
    // Hands out a copy made under the lock, so a caller can walk it while further tasks add
    // entries.
    std::vector<Turn> turns()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_turns;
    }
    // Runs the GUI event loop without pauses of its own (QTest::qWaitFor sleeps between rounds,
    // which would pace the tasks for the processor).
    bool waitFor(std::size_t count)
    {
        QEventLoop loop;
        QTimer poll;
        // Checks the log about once a millisecond from inside the loop, so the wait ends soon
        // after the last awaited task without holding up the event loop.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (turns().size() >= count)
                loop.quit();
        });
        poll.start(1);
        // Gives up after 60 seconds. The count is read again after the loop to tell a timeout from
        // success.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        return turns().size() >= count;
    }

private:
    const std::thread::id m_gui = std::this_thread::get_id();
    std::mutex m_mutex;
    std::vector<Turn> m_turns;
};

// Each task starts on the GUI thread at least the pause after the previous one returned.
void expectPacedOnGui(const std::vector<Turn> &turns)
{
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_TRUE(turns[i].onGui) << "turn " << i;
        if (i > 0) {
            // Measured from the end of the previous task, not its start: an end at 10.0 ms and a
            // start at 15.2 ms give 5200 us and pass, while a start at 14.9 ms gives 4900 us and
            // fails.
            const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(turns[i].start - turns[i - 1].end);
            EXPECT_GE(gap, kFreeTimeGap) << "turn " << i << ": " << gap.count() << " us after the previous one";
        }
    }
}

struct ThreadProbe
{
    std::thread::id id;
    QThread::Priority priority;
};

template <class Processor>
ThreadProbe probe(Processor *processor)
{
    auto result = std::make_shared<ThreadProbe>();
    // Task and caller share ownership of result and flag, so a task that runs after the wait has
    // timed out still writes to live memory.
    auto done = std::make_shared<std::atomic<bool>>(false);
    emit processor->signalTaskComing([result, done] {
        *result = {std::this_thread::get_id(), QThread::currentThread()->priority()};
        // Stored after the result is complete; the caller that sees true therefore also sees the
        // finished probe.
        done->store(true);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done->load(); }, 60000));
    return *result;
}

TEST(TaskProcessors, EachRunsTasksOnItsOwnThreadAtItsPriority)
{
    const ThreadProbe delayed = probe(DelayedProcesser::instance);
    const ThreadProbe idle = probe(IdleProcesser::instance);
    EXPECT_NE(delayed.id, std::this_thread::get_id());
    EXPECT_NE(idle.id, std::this_thread::get_id());
    EXPECT_NE(delayed.id, idle.id);
    EXPECT_EQ(delayed.priority, QThread::NormalPriority);
    EXPECT_EQ(idle.priority, QThread::IdlePriority);
}

// Each processor gets 50 numbered tasks, an empty one after number 10 and a throwing one after
// number 20. Neither may stop or shift the numbers behind it.
TEST(TaskProcessors, TasksRunInEmissionOrderPastEmptyAndThrowingTasks)
{
    for (auto emitTask : {std::function<void(Orlune::TaskFunction)>(
                              [](Orlune::TaskFunction t) { emit DelayedProcesser::instance->signalTaskComing(t); }),
                          std::function<void(Orlune::TaskFunction)>(
                              [](Orlune::TaskFunction t) { emit IdleProcesser::instance->signalTaskComing(t); })}) {
        auto ran = std::make_shared<std::vector<int>>();
        auto done = std::make_shared<std::atomic<bool>>(false);
        for (int i = 0; i < 50; ++i) {
            emitTask([ran, i] { ran->push_back(i); });
            if (i == 10)
                emitTask(Orlune::TaskFunction());
            if (i == 20)
                emitTask([] { throw std::runtime_error("broken processor task"); });
        }
        // Emitted last, so with order kept its flag means the numbered tasks are through and the
        // plain vector can be read here without a lock.
        emitTask([done] { done->store(true); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done->load(); }, 60000));
        ASSERT_EQ(ran->size(), 50u);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ((*ran)[i], i);
    }
}

TEST(TaskProcessors, TaskEmittedOnTheProcessorThreadRunsInsideTheEmit)
{
    // Tells three outcomes apart: -1 while the outer task has not finished, 0 if the inner task
    // was still waiting when emit returned, 1 if it had already run.
    auto insideEmit = std::make_shared<std::atomic<int>>(-1);
    emit DelayedProcesser::instance->signalTaskComing([insideEmit] {
        bool ran = false;
        emit DelayedProcesser::instance->signalTaskComing([&ran] { ran = true; });
        insideEmit->store(ran ? 1 : 0);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return insideEmit->load() >= 0; }, 60000));
    EXPECT_EQ(insideEmit->load(), 1);
}

TEST(FreeTimeTasks, RunOnTheGuiThreadInOrderOneAtATimeAtLeast5msApart)
{
    FreeTimeRecorder recorder;
    // Taken before the first post, so the first start is measured from a moment no later than the
    // arrival of the task.
    const Clock::time_point posted = Clock::now();
    for (int i = 0; i < 10; ++i)
        IdleProcesser::postFreeTimeTask(IdleProcesser::instance, recorder.task(i));
    // Stops the test on a timeout, because the checks below index ten entries.
    ASSERT_TRUE(recorder.waitFor(10));
    const std::vector<Turn> turns = recorder.turns();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(turns[i].id, i);
    EXPECT_GE(turns[0].start - posted, kFreeTimeGap) << "the first turn came too early";
    expectPacedOnGui(turns);
}

TEST(FreeTimeTasks, TaskPostedFromARunningTaskRunsAfterItNotInsideIt)
{
    FreeTimeRecorder recorder;
    const Orlune::TaskFunction inner = recorder.task(2);
    const Orlune::TaskFunction outerWork = recorder.task(1);
    // Posts the inner task before doing its own work. If posting ran the task at once, id 2 would
    // be logged ahead of id 1.
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [&] {
        IdleProcesser::postFreeTimeTask(IdleProcesser::instance, inner);
        outerWork();
    });
    ASSERT_TRUE(recorder.waitFor(2));
    const std::vector<Turn> turns = recorder.turns();
    EXPECT_EQ(turns[0].id, 1);
    EXPECT_EQ(turns[1].id, 2);
    expectPacedOnGui(turns);
}

TEST(FreeTimeTasks, ThrowingTaskDoesNotStallTheChain)
{
    FreeTimeRecorder recorder;
    // Neither the throwing nor the empty task is recorded, so the wait for one entry ends when the
    // task behind them has run.
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [] { throw std::runtime_error("broken free-time task"); });
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, Orlune::TaskFunction());
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, recorder.task(1));
    ASSERT_TRUE(recorder.waitFor(1));
    // A later arrival still finds a working chain.
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, recorder.task(2));
    ASSERT_TRUE(recorder.waitFor(2));
}

// The idle thread is held up while a turn ends, so that it sees, in this order: the arrival of B
// (which finds no task pending and starts a chain), the arrival of C, and then the consume
// request left by the ended turn. That request must not hand C over while B still runs.
TEST(FreeTimeTasks, RequestLeftByAnEndedTurnDoesNotStartASecondChain)
{
    FreeTimeRecorder recorder;
    std::unique_ptr<apptest::IdleThreadBlock> hold;
    // Much longer than the 5 ms pause. A second chain would let its pause run out while B works,
    // and C would then follow B with hardly a gap, which the pacing check reports.
    const Orlune::TaskFunction b = recorder.task(1, std::chrono::milliseconds(60));
    const Orlune::TaskFunction c = recorder.task(2);
    IdleProcesser::postFreeTimeTask(IdleProcesser::instance, [&] {
        // Blocks the idle thread before B and C are posted, so both arrivals queue up ahead of the
        // request this turn sends when it ends. The pointer lives outside the task because the
        // release happens in a later turn of the event loop.
        hold = std::make_unique<apptest::IdleThreadBlock>();
        IdleProcesser::postFreeTimeTask(IdleProcesser::instance, b);
        IdleProcesser::postFreeTimeTask(IdleProcesser::instance, c);
        // Runs once this turn has ended and sent its request.
        Orlune::TServer::execOnMain([&] { hold->release(); });
    });
    ASSERT_TRUE(recorder.waitFor(2));
    expectPacedOnGui(recorder.turns());
}

// Arrivals from several threads at random moments: some join a running chain, some find it
// just ending, some start a new one. None may be stranded, reordered or run without the pause.
TEST(FreeTimeTasks, ArrivalsWhileTurnsEndAreNeitherStrandedNorRunTogether)
{
    constexpr int kThreads = 4;
    constexpr int kTasksPerThread = 40;
    // Each thread adds its index to the fixed seed, so the pauses differ between threads but
    // repeat from run to run. The trace prints the seed with a failure.
    const unsigned seed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(seed));
    FreeTimeRecorder recorder;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&recorder, t, seed] {
            std::mt19937 random(seed + t);
            std::uniform_int_distribution<int> pause(0, 12000);
            for (int i = 0; i < kTasksPerThread; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
                // The id packs thread and position: the seventh task of thread 2 is 2006, which
                // divides back into 2 and 6. This holds while a thread posts fewer than 1000
                // tasks.
                IdleProcesser::postFreeTimeTask(IdleProcesser::instance, recorder.task(t * 1000 + i));
            }
        });
    const bool allRan = recorder.waitFor(kThreads * kTasksPerThread);
    // Joined before the assertion, since leaving the test with a joinable std::thread would end
    // the program.
    for (std::thread &thread : threads)
        thread.join();
    ASSERT_TRUE(allRan);
    // Leaves time for a task that runs twice to show up; the exact count below would then be too
    // high.
    QTest::qWait(50);
    const std::vector<Turn> turns = recorder.turns();
    ASSERT_EQ(turns.size(), static_cast<std::size_t>(kThreads * kTasksPerThread));
    // Order is checked within a thread, as arrivals from different threads may interleave freely.
    // Continuing from the id just seen makes one lost task give one failure instead of failing the
    // rest of that thread.
    std::vector<int> next(kThreads, 0);
    for (const Turn &turn : turns) {
        const int t = turn.id / 1000;
        EXPECT_EQ(turn.id % 1000, next[t]) << "thread " << t;
        next[t] = turn.id % 1000 + 1;
    }
    expectPacedOnGui(turns);
}

} // namespace
