#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

#include <pthread.h>

namespace keldrabench {

// The longest stall of the GUI thread's event loop: the longest gap between two ticks of a 1 ms
// timer, from start() to stop(). Create, start and stop it on the GUI thread.
//
// With KELDRA_STALL_TRACE_MS=<ms> in the environment, a watch thread also samples the GUI
// thread's call stack every 40 ms of any stall longer than that, and prints each sample to stderr
// ("STALL <ms since the last tick> ms, <GUI thread processor ms in it> ms on the processor",
// then the frames as backtrace_symbols_fd writes them: functions of the benchmark itself as
// offsets, `addr2line -f -C -e <benchmark> <offset>` names them). A stall with little processor
// time is a wait or a thread the machine did not run; one with as much as its length is work.
// When such a stall ends, "STALL OVER after <ms> ms, <ms> ms on the processor" gives its whole length.
class GuiStallMeter
{
public:
    GuiStallMeter();
    ~GuiStallMeter();

    void start();
    void stop();
    qint64 longestMs() const { return m_longest; }

private:
    void onTick();
    void watch(int thresholdMs);

    QTimer m_ticker;
    QElapsedTimer m_gap;
    qint64 m_longest = 0;
    int m_traceMs = 0;

    // The tracer: the time of the last tick on m_clock and the GUI thread's processor time then.
    pthread_t m_gui;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastTickMs{-1};
    std::atomic<qint64> m_lastTickCpuNs{0};
    std::atomic<bool> m_stopWatching{false};
    std::unique_ptr<std::thread> m_watch;
};

// The longest stall of some work against one frame (16 ms) and the aim of 50 ms, as a ratio line.
void addStallLine(const char *work, qint64 longestMs);

} // namespace keldrabench
