// Entry of the speech benchmarks: a Qt application (the practice pipeline hands results back
// through its event loop) and the log in a temporary folder. The process starts again with the
// wait policy the app runs with (set by its launcher) unless the caller chose one.
#include <QCoreApplication>
#include <QTemporaryDir>
#include "bench/support/RunBenchmarks.h"

#include "app/foundation/files/AppPaths.h"
#include "app/foundation/process/WaitPolicy.h"

int main(int argc, char **argv)
{
    quendal::restartWithPassiveWait(argv);
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    quendal::AppPaths::setApplicationSupportDir(dir.filePath(QStringLiteral("support")));
    return quendal::bench::runBenchmarks(argc, argv);
}
