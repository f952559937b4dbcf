/*
 * Compares calls by the processor time they use, which leaves out time spent waiting for a core or
 * sleeping.
 */
#include "support/InterleavedRounds.h"

#include "support/RatioLines.h"

#include <ctime>

namespace keldrabench {

double cpuMs(CpuClock clock)
{
    timespec t{};
    clock_gettime(clock == CpuClock::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

std::vector<double> interleavedMedians(const std::vector<std::function<void()>> &calls, int rounds, int repeats,
                                       CpuClock clock)
{
    std::vector<std::vector<double>> times(calls.size());
    // Round -1 is the warm-up: it runs the calls but stores no time. With 3 rounds and 10 repeats
    // a call runs 40 times and leaves 3 values, each the average of 10 runs.
    for (int round = -1; round < rounds; ++round)
        for (std::size_t c = 0; c < calls.size(); ++c) {
            const double start = cpuMs(clock);
            for (int r = 0; r < repeats; ++r)
                calls[c]();
            if (round >= 0)
                times[c].push_back((cpuMs(clock) - start) / repeats);
        }
    std::vector<double> medians;
    for (const std::vector<double> &values : times)
        medians.push_back(median(values));
    return medians;
}

} // namespace keldrabench
