// main() of the benchmarks without Qt: the benchmark library's run, then the gathered ratio lines.
#include "support/RatioLines.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    keldrabench::printRatioLines();
    return 0;
}
