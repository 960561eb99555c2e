// Entry of the app benchmarks: the stores need a Qt application (event loop, thread affinity).
#include <QCoreApplication>
#include "bench/support/RunBenchmarks.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return quendal::bench::runBenchmarks(argc, argv);
}
