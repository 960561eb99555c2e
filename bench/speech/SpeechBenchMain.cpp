// Entry of the speech benchmarks: a Qt application (the practice pipeline hands results back
// through its event loop) and the log in a temporary folder.
#include <QCoreApplication>
#include <QTemporaryDir>
#include "bench/support/RunBenchmarks.h"

#include "app/foundation/files/AppPaths.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    quendal::AppPaths::setApplicationSupportDir(dir.filePath(QStringLiteral("support")));
    return quendal::bench::runBenchmarks(argc, argv);
}
