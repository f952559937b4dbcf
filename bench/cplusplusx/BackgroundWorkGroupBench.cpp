#include "cplusplusx/BackgroundWorkGroup.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>
#include <vector>

// Job throughput of the work group: state.range(0) threads post tiny jobs into a group of
// state.range(1) workers; the time runs until every job has run.
static void BM_WorkGroupThroughput(benchmark::State &state)
{
    const int posters = static_cast<int>(state.range(0));
    const int workers = static_cast<int>(state.range(1));
    constexpr int kJobsPerPoster = 20000;
    cplusplusx::BackgroundWorkGroup group(workers);
    for (auto _ : state) {
        std::atomic<int> done{0};
        std::vector<std::thread> threads;
        for (int p = 0; p < posters; ++p)
            threads.emplace_back([&] {
                for (int i = 0; i < kJobsPerPoster; ++i)
                    group.post(nullptr, [&done] { done.fetch_add(1, std::memory_order_relaxed); });
            });
        for (auto &t : threads)
            t.join();
        while (done.load(std::memory_order_relaxed) != posters * kJobsPerPoster)
            std::this_thread::yield();
    }
    group.stop();
    state.SetItemsProcessed(state.iterations() * posters * kJobsPerPoster);
}
BENCHMARK(BM_WorkGroupThroughput)
    ->ArgNames({"posters", "workers"})
    ->Args({1, 2})->Args({4, 2})->Args({4, 7})->Args({8, 7})
    ->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
