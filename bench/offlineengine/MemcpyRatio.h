#pragma once

#include "support/AcousticPicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

// Times picture-file work as a ratio to one memcpy of the same file ("x_memcpy"), so that the
// figures carry over between machines. The destination is touched once at construction, so page
// faults stay out of the timings.
class MemcpyRatio
{
public:
    using Clock = std::chrono::steady_clock;

    MemcpyRatio(const keldratest::Bytes &file, int warmups, int runs)
        : m_file(file)
        , m_destination(file.size() + 4096, 1)
        , m_warmups(warmups)
        , m_runs(runs)
    {
    }

    std::vector<char> &destination() { return m_destination; }

    void copy()
    {
        std::memcpy(m_destination.data(), m_file.data(), m_file.size());
        benchmark::ClobberMemory();
    }

    // The mean of a run of copies, timed the way measure() times its loop; measured once.
    double memcpySeconds()
    {
        if (m_seconds == 0) {
            for (int run = 0; run < m_warmups; ++run)
                copy();
            const auto start = Clock::now();
            for (int run = 0; run < m_runs; ++run)
                copy();
            m_seconds = std::chrono::duration<double>(Clock::now() - start).count() / m_runs;
        }
        return m_seconds;
    }

    template <class Body>
    void measure(benchmark::State &state, Body &&body)
    {
        const double baseline = memcpySeconds();
        const auto start = Clock::now();
        for (auto _ : state)
            body();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["x_memcpy"] = seconds / double(state.iterations()) / baseline;
        state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(m_file.size()));
    }

private:
    const keldratest::Bytes &m_file;
    std::vector<char> m_destination;
    int m_warmups;
    int m_runs;
    double m_seconds = 0;
};
