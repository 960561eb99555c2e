// Entry of the app benchmarks: the stores need a Qt application (event loop, thread affinity), the
// start to the Learn tab a window, drawn off-screen unless a platform is given.
#include <QGuiApplication>
#include "bench/support/RunBenchmarks.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return quendal::bench::runBenchmarks(argc, argv);
}
