// Cost of logging: what a logging thread pays per message (it only formats and queues), and how
// many lines per second the idle thread gets into the log file. Runs inside a started
// application object in a throw-away public folder; the debugger output goes to /dev/null.
#include "dovran/app/IdleProcesser.h"
#include "support/BenchApplication.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits until the idle thread has written everything queued before the call.
void drainLog()
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    emit Orlune::IdleProcesser::instance->signalTaskComing([reached] { reached->store(true); });
    while (!reached->load())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Per-call time on the logging thread, with its median and 99th percentile.
void BM_LogCallerLatency(benchmark::State &state)
{
    std::vector<double> nanoseconds;
    nanoseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        qInfo("benchmark line %d from a caller", ++i);
        nanoseconds.push_back(std::chrono::duration<double, std::nano>(Clock::now() - start).count());
    }
    std::sort(nanoseconds.begin(), nanoseconds.end());
    state.counters["p50_ns"] = nanoseconds[nanoseconds.size() / 2];
    state.counters["p99_ns"] = nanoseconds[nanoseconds.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations());
    // Outside the timed loop: the next run starts with an empty queue.
    if (state.thread_index() == 0)
        drainLog();
}
BENCHMARK(BM_LogCallerLatency)->Iterations(100000)->Threads(1)->Threads(4)->UseRealTime();

// End to end: a batch of lines from one thread until the last is in the file.
void BM_LogThroughput(benchmark::State &state)
{
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            qInfo("throughput line %d", i);
        drainLog();
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_LogThroughput)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    keldrabench::BenchApplicationOptions options;
    options.quietDebug = false;
    return keldrabench::runInApplication(argc, argv, options, [](const std::string &) {
        const int savedStderr = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, STDERR_FILENO);
        benchmark::RunSpecifiedBenchmarks();
        drainLog();
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(devNull);
        ::close(savedStderr);
        return 0;
    });
}
