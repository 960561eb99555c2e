// Entry of the speech benchmarks: a Qt application (the practice pipeline hands results back
// through its event loop), the log in a temporary folder, and the model's idle threads waiting
// passively as in the app.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "app/foundation/files/AppPaths.h"
#include "app/package/model/ModelThreadsWait.h"

QUENDAL_MODEL_THREADS_WAIT_PASSIVELY();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    quendal::AppPaths::setApplicationSupportDir(dir.filePath(QStringLiteral("support")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
