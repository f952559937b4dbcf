/*
 * Measures how long the GUI thread goes without turning its event loop, and how that time was
 * spent. A 1 ms timer ticks on that thread; each tick compares wall, processor and run-queue time
 * with the previous tick and keeps the longest gap. With a positive KELDRA_STALL_TRACE_MS, a
 * second thread watches the age of the last tick and, during a stall, signals the GUI thread to
 * record its own stack, which the watcher prints. Construct and start the meter on the thread to
 * be measured.
 */
#include "support/GuiStallMeter.h"

#include "support/RatioLines.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace keldrabench {
namespace {

constexpr int kSampleEveryMs = 40;
constexpr int kMaxFrames = 48;

// Filled by the GUI thread in the signal handler, read by the watch thread after it.
void *g_frames[kMaxFrames];
// -1 means no sample yet. The handler stores the count only after backtrace has filled the frames,
// so a reader that sees 0 or more finds them complete.
std::atomic<int> g_frameCount{-1};

void sampleStack(int) { g_frameCount = backtrace(g_frames, kMaxFrames); }

qint64 cpuNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The calling thread's time spent ready to run while no core ran it, from the scheduler's
// statistics (the second of its three numbers); 0 where the kernel keeps none.
qint64 runQueueWaitNs()
{
    const int file = ::open("/proc/thread-self/schedstat", O_RDONLY);
    if (file < 0)
        return 0;
    char text[96] = {};
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return 0;
    char *rest = nullptr;
    // This call only moves rest past the first number, so that the next one reads the second.
    std::strtoll(text, &rest, 10);
    return std::strtoll(rest, nullptr, 10);
}

} // namespace

// A 120 ms stall with 30 ms of processor time and 10 ms of waiting was blocked for 80 ms. The
// parts come from different clocks and are rounded separately, so the difference is kept from
// going below 0.
qint64 blockedMs(qint64 stallMs, qint64 cpuMs, qint64 waitMs) { return std::max<qint64>(0, stallMs - cpuMs - waitMs); }

GuiStallMeter::GuiStallMeter() : m_gui(pthread_self())
{
    m_ticker.setInterval(1);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] { onTick(); });
    m_clock.start();
    // Unset or not a number gives 0: then no handler is installed and no thread started, and only
    // the ticks measure.
    const int threshold = qEnvironmentVariableIntValue("KELDRA_STALL_TRACE_MS");
    if (threshold <= 0)
        return;
    m_traceMs = threshold;
    // The first backtrace loads the unwinder (dlopen, malloc): done here, never in the handler,
    // where it could wait forever on a lock the interrupted GUI thread holds.
    void *warm[1];
    backtrace(warm, 1);
    struct sigaction action {};
    action.sa_handler = sampleStack;
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
    m_watch = std::make_unique<std::thread>([this, threshold] { watch(threshold); });
}

GuiStallMeter::~GuiStallMeter()
{
    // The watcher uses this object's members, so it must have ended before they are destroyed.
    m_stopWatching = true;
    if (m_watch)
        m_watch->join();
}

void GuiStallMeter::start()
{
    m_gap.start();
    // Called directly to record the baselines that the first timer tick is compared with.
    onTick();
    m_ticker.start();
}

void GuiStallMeter::stop()
{
    m_ticker.stop();
    // -1 stops the watcher from seeing a stall while the meter is off, and keeps the time between
    // stop() and the next start() out of the first turn.
    m_lastTickMs = -1;
}

void GuiStallMeter::onTick()
{
    const qint64 gap = m_gap.restart();
    const qint64 cpu = cpuNs(CLOCK_THREAD_CPUTIME_ID);
    const qint64 turnCpuMs = m_lastTickMs.load() >= 0 ? (cpu - m_lastTickCpuNs.load()) / 1000000 : 0;
    const qint64 waitNs = runQueueWaitNs();
    if (gap > m_longest) {
        m_longest = gap;
        m_longestStallCpu = turnCpuMs;
        m_longestStallWait = m_lastTickMs.load() >= 0 ? (waitNs - m_lastTickWaitNs) / 1000000 : 0;
    }
    // Kept apart from the longest stall: after turns of 80 ms with 10 ms of processor time and 50
    // ms with 45 ms, the stall figures are 80 and 10, but this one is 45.
    m_longestTurnCpu = std::max(m_longestTurnCpu, turnCpuMs);
    if (m_traceMs > 0 && gap >= m_traceMs && m_lastTickMs.load() >= 0) {
        const qint64 turnWaitMs = (waitNs - m_lastTickWaitNs) / 1000000;
        std::fprintf(stderr, "STALL OVER after %lld ms, %lld ms on the processor, %lld ms waiting for a core, %lld ms blocked\n",
                     static_cast<long long>(gap), static_cast<long long>(turnCpuMs), static_cast<long long>(turnWaitMs),
                     static_cast<long long>(blockedMs(gap, turnCpuMs, turnWaitMs)));
    }
    m_lastTickWaitNs = waitNs;
    m_lastTickCpuNs = cpu;
    // Stored last, so a watcher that sees the new tick also sees a processor baseline at least as
    // recent.
    m_lastTickMs = m_clock.elapsed();
}

void GuiStallMeter::watch(int thresholdMs)
{
    clockid_t guiClock;
    if (pthread_getcpuclockid(m_gui, &guiClock) != 0)
        return;
    qint64 sampledTick = -1;
    qint64 lastSampleMs = 0;
    while (!m_stopWatching) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const qint64 tick = m_lastTickMs.load();
        const qint64 now = m_clock.elapsed();
        // With a threshold of 100 ms, a stall is sampled at about 100, 140 and 180 ms after its
        // last tick; a new tick starts the count again.
        if (tick < 0 || now - tick < thresholdMs || (tick == sampledTick && now - lastSampleMs < kSampleEveryMs))
            continue;
        sampledTick = tick;
        lastSampleMs = now;
        // Read before the signal, so the handler's own work is not counted.
        const qint64 cpuMs = (cpuNs(guiClock) - m_lastTickCpuNs.load()) / 1000000;
        // Reset before the signal, so the wait below cannot take an old sample for the new one. It
        // gives up after about 200 ms and skips the sample.
        g_frameCount = -1;
        pthread_kill(m_gui, SIGUSR2);
        for (int waited = 0; waited < 2000 && g_frameCount.load() < 0; ++waited)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (g_frameCount.load() < 0)
            continue;
        std::fprintf(stderr, "STALL %lld ms, %lld ms on the processor\n", static_cast<long long>(now - tick),
                     static_cast<long long>(cpuMs));
        backtrace_symbols_fd(g_frames, g_frameCount.load(), 2);
        std::fprintf(stderr, "END STALL\n");
    }
}

void addStallLine(const char *work, const GuiStallMeter &stalls)
{
    // 80 ms prints as 5.0x and missed; exactly 50 ms still counts as met.
    const qint64 longestMs = stalls.longestMs();
    addRatioLine(format("longest GUI-thread stall during %s: %lld ms / one frame 16 ms: %.1fx; aim at most 50 ms: %s "
                        "(%lld ms of it on the GUI thread's processor, %lld ms waiting for a core, %lld ms blocked; "
                        "most processor time of any turn %lld ms)",
                        work, static_cast<long long>(longestMs), double(longestMs) / 16,
                        longestMs <= 50 ? "met" : "missed", static_cast<long long>(stalls.longestStallCpuMs()),
                        static_cast<long long>(stalls.longestStallWaitMs()),
                        static_cast<long long>(
                            blockedMs(longestMs, stalls.longestStallCpuMs(), stalls.longestStallWaitMs())),
                        static_cast<long long>(stalls.longestTurnCpuMs())));
}

} // namespace keldrabench
