#pragma once

#include <functional>
#include <vector>

namespace keldrabench {

// Which processor time a measurement counts: the calling thread's, or the whole process's (every
// thread, for work that hands parts to other threads).
enum class CpuClock { Thread, Process };

// The processor time of the clock now, ms.
double cpuMs(CpuClock clock);

// Times some calls side by side in processor time: each of `rounds` rounds runs every call
// `repeats` times in turn, so that all of them meet the same machine; answers each call's median
// over the rounds, ms per call. A warm-up round runs first and is not counted.
std::vector<double> interleavedMedians(const std::vector<std::function<void()>> &calls, int rounds, int repeats,
                                       CpuClock clock);

} // namespace keldrabench
