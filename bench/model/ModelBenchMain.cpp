// Entry of the model benchmarks: the process starts again with the wait policy the app runs
// with (set by its launcher) unless the caller chose one.
#include "app/foundation/process/WaitPolicy.h"
#include "bench/support/RunBenchmarks.h"

int main(int argc, char **argv)
{
    quendal::restartWithPassiveWait(argv);
    return quendal::bench::runBenchmarks(argc, argv);
}
