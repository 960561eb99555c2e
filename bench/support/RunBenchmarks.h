#pragma once
// The body of a benchmark executable's own main (one that needs a Qt application first).
#include <benchmark/benchmark.h>

namespace quendal::bench {

inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quendal::bench
