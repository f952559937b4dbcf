/*
 * Checks how tasks handed to TServer reach the GUI thread: plain ones all run in order, while of
 * those queued under one key the later ones may be discarded. The tests themselves run on the GUI
 * thread, so posted tasks get their turn only while QTest::qWaitFor or qWait processes events.
 * Results are therefore collected in locals, which must outlive each task that refers to them.
 */
#include "ServiceTestSupport.h"

#include "dovran/app/DelayedProcesser.h"
#include "dovran/app/TServer.h"
#include "support/QtPrinters.h"

#include <QTest>
#include <QUuid>
#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Orlune::TServer;

// Remembers on which thread each numbered task object was finally destroyed.
class DestructionLog
{
public:
    // Tasks hold it through a shared_ptr, so copies of a task share one mark and the destructor
    // runs once, on the thread that lets go of the last copy.
    struct Mark
    {
        Mark(DestructionLog *log, int n) : log(log), n(n) {}
        ~Mark() { log->record(n); }
        DestructionLog *log;
        int n;
    };

    void record(int n)
    {
        // Marks may die on another thread while the test polls has(), hence the lock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads[n] = std::this_thread::get_id();
    }
    bool has(int n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads.count(n) != 0;
    }
    std::thread::id thread(int n)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Throws for a number not yet recorded, so wait for has() first.
        return m_threads.at(n);
    }

private:
    std::mutex m_mutex;
    std::map<int, std::thread::id> m_threads;
};

std::thread::id processorThreadId()
{
    // Shared with the task, which may still run after a wait that timed out has returned.
    auto id = std::make_shared<std::thread::id>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    emit Orlune::DelayedProcesser::instance->signalTaskComing([id, done] {
        *id = std::this_thread::get_id();
        // Set after the id is written, so whoever sees true also sees the id.
        done->store(true);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done->load(); }, 60000));
    return *id;
}

TEST(ExecOnMain, TasksFromAnyThreadRunOnTheGuiThreadInPostingOrder)
{
    const std::thread::id gui = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnGui = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            TServer::execOnMain([&, i] {
                allOnGui = allOnGui && std::this_thread::get_id() == gui;
                ran.push_back(i);
            });
            TServer::execOnMain(Orlune::TaskFunction()); // skipped without error
        }
    });
    // The GUI thread handles no events during the join, so a post that waited for its task would
    // hang here.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 100; }, 60000));
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ran[i], i);
    EXPECT_TRUE(allOnGui);
}

TEST(ExecOnMain, ThrowingTaskIsLoggedAndTheQueueGoesOn)
{
    // A text of this run's own: the log file lives as long as the process, and a repeated run
    // (--gtest_repeat) finds the lines of the runs before in it.
    const std::string text = "broken main-thread task " + QUuid::createUuid().toString().toStdString();
    bool after = false;
    TServer::execOnMain([text] { throw std::runtime_error(text); });
    // Runs only if the queue survives the exception of the task before it.
    TServer::execOnMain([&] { after = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return after; }, 60000));
    // The log file is written on the idle thread, which must catch up before the file is read.
    ASSERT_TRUE(apptest::drainIdleThread());
    EXPECT_EQ(apptest::linesContaining(apptest::logLines(), QString::fromStdString(text)).size(), 1);
}

TEST(ExecOnMainByKey, OfABurstOnlyTheOldestRunsAndTheOthersGoOnTheProcessorThread)
{
    DestructionLog destroyed;
    std::vector<int> ran;
    std::thread worker([&] {
        for (int n = 1; n <= 3; ++n) {
            // The worker's own reference ends with each pass, leaving the mark to the queued task.
            auto mark = std::make_shared<DestructionLog::Mark>(&destroyed, n);
            TServer::execOnMainByKey("burst", [mark, &ran] { ran.push_back(mark->n); });
        }
    });
    // Joining before any event is handled puts all three tasks in the queue before the first step
    // runs; otherwise task 1 could run before 2 and 3 arrive, and they would not form one burst.
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return destroyed.has(2) && destroyed.has(3) && !ran.empty(); }, 60000));
    // The two further steps of the burst find the queue empty.
    QTest::qWait(100);
    EXPECT_EQ(ran, std::vector<int>{1});
    const std::thread::id processor = processorThreadId();
    EXPECT_EQ(destroyed.thread(2), processor);
    EXPECT_EQ(destroyed.thread(3), processor);
}

// Under a single key the second task would be dropped as part of a burst; here both must run.
TEST(ExecOnMainByKey, KeysDoNotAffectEachOther)
{
    std::vector<std::string> ran;
    TServer::execOnMainByKey("a", [&] { ran.push_back("a"); });
    TServer::execOnMainByKey("b", [&] { ran.push_back("b"); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 60000));
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
}

TEST(ExecOnMainByKey, TaskQueuedUnderItsOwnKeyRunsInALaterStep)
{
    std::vector<std::string> ran;
    bool nested = false;
    TServer::execOnMainByKey("again", [&] {
        ran.push_back("first");
        TServer::execOnMainByKey("again", [&] { ran.push_back("second"); });
        // Still one entry if the inner task was merely queued; had it run inside the call, there
        // would be two and nested would become true.
        nested = ran.size() != 1;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.size() == 2; }, 60000));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(nested);
}

} // namespace
