#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

#include <pthread.h>

namespace keldrabench {

// The longest stall of the GUI thread's event loop: the longest gap between two ticks of a 1 ms
// timer, from start() to stop(). Create, start and stop it on the GUI thread. Beside it, the GUI
// thread's processor time in that stall, its time waiting for a core then (the scheduler's
// statistics), and the most processor time it spent between any two ticks: on a busy machine a
// stall is often longer than the work in it.
//
// With KELDRA_STALL_TRACE_MS=<ms> in the environment, a watch thread also samples the GUI
// thread's call stack every 40 ms of any stall longer than that, and prints each sample to stderr
// ("STALL <ms since the last tick> ms, <GUI thread processor ms in it> ms on the processor",
// then the frames as backtrace_symbols_fd writes them: functions of the benchmark itself as
// offsets, `addr2line -f -C -e <benchmark> <offset>` names them). A stall with little processor
// time is a wait or a thread the machine did not run; one with as much as its length is work.
// When such a stall ends, "STALL OVER after <ms> ms, <ms> ms on the processor, <ms> ms waiting for
// a core, <ms> ms blocked" gives its whole length and what it was made of.
class GuiStallMeter
{
public:
    GuiStallMeter();
    ~GuiStallMeter();

    void start();
    void stop();
    qint64 longestMs() const { return m_longest; }
    // The GUI thread's processor time in the longest stall.
    qint64 longestStallCpuMs() const { return m_longestStallCpu; }
    // The time the GUI thread was ready to run in the longest stall but no core ran it.
    qint64 longestStallWaitMs() const { return m_longestStallWait; }
    // The most processor time the GUI thread spent between two ticks.
    qint64 longestTurnCpuMs() const { return m_longestTurnCpu; }

private:
    void onTick();
    void watch(int thresholdMs);

    QTimer m_ticker;
    QElapsedTimer m_gap;
    qint64 m_longest = 0;
    qint64 m_longestStallCpu = 0;
    qint64 m_longestStallWait = 0;
    qint64 m_lastTickWaitNs = 0;
    qint64 m_longestTurnCpu = 0;
    int m_traceMs = 0;

    // The tracer: the time of the last tick on m_clock and the GUI thread's processor time then.
    pthread_t m_gui;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastTickMs{-1};
    std::atomic<qint64> m_lastTickCpuNs{0};
    std::atomic<bool> m_stopWatching{false};
    std::unique_ptr<std::thread> m_watch;
};

// The part of a stall in which the GUI thread neither ran nor waited for a core: it was blocked
// (a lock, a wait for another thread, a sleep, the disk).
qint64 blockedMs(qint64 stallMs, qint64 cpuMs, qint64 waitMs);

// The longest stall of some work against one frame (16 ms) and the aim of 50 ms, as a ratio line,
// with the GUI thread's processor time in it and the most of any turn.
void addStallLine(const char *work, const GuiStallMeter &stalls);

} // namespace keldrabench
