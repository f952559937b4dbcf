#pragma once

#include <string>
#include <vector>

namespace keldrabench {

// Ratio lines: what a benchmark measured against its peer or floor, one line each, starting with
// "ratio:" so that scripts/bench.sh gathers them from every benchmark of a run into one table.
// Benchmarks of the benchmark library add them while they run and print them after the run.
void addRatioLine(const std::string &line);
void printRatioLines();
// Prints one at once.
void printRatioLine(const std::string &line);

// printf-style text, for the lines above.
std::string format(const char *pattern, ...) __attribute__((format(printf, 1, 2)));

// The median of some values (the upper middle one of an even count); 0 when there are none.
double median(std::vector<double> values);

} // namespace keldrabench
