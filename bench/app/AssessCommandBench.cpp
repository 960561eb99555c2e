// The command-line assessment of a 16 kHz take, the whole process, with the package the build
// made: "installed" runs on a copy of the package holding the app's prepared model, with an
// empty cache of its own every time (nothing may be prepared); "cached" on the package as built,
// its model prepared by an earlier run into the tool's cache. Wall time from launch to exit.
#include <filesystem>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "QuendalPaths.h"

#ifdef QUENDAL_ASSESS_EXECUTABLE
namespace {

namespace fs = std::filesystem;

const QString kTake = QString::fromUtf8(QUENDAL_SOURCE_DIR) + QStringLiteral("/tests/data/audio/guten_morgen_16k.wav");

// Runs the command with its cache in `cache`; false when it fails.
bool assess(const QString &package, const QString &cache)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache);
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QString::fromUtf8(QUENDAL_ASSESS_EXECUTABLE), {kTake, QStringLiteral("Guten Morgen"), package});
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

void BM_AssessCommand(benchmark::State &state)
{
    const bool installed = state.range(0) == 0;
    QTemporaryDir copy;
    QTemporaryDir warmCache;
    const fs::path package = fs::path(copy.path().toStdString()) / "package";
    fs::copy(QUENDAL_BUILT_PACKAGE_DIR, package, fs::copy_options::recursive);
    const QString packagePath = QString::fromStdString(package.string());
    // One untimed run prepares the model into the tool's cache.
    if (!assess(packagePath, warmCache.path())) {
        state.SkipWithError("the command failed");
        return;
    }
    if (installed) {
        const fs::path entries = fs::path(warmCache.path().toStdString()) / "quendal/assess";
        for (const auto &entry : fs::directory_iterator(entries))
            fs::copy_file(entry.path(), package / "PhonemeRecognizer.prepared.pt", fs::copy_options::overwrite_existing);
    }
    for (auto _ : state) {
        QTemporaryDir emptyCache;
        QElapsedTimer clock;
        clock.start();
        const bool ok = assess(packagePath, installed ? emptyCache.path() : warmCache.path());
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!ok) {
            state.SkipWithError("the command failed");
            return;
        }
        if (installed && !QDir(emptyCache.path()).isEmpty()) {
            state.SkipWithError("the installed package's model was prepared again");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_AssessCommand)->ArgName("cached")->Arg(0)->Arg(1)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
#endif
