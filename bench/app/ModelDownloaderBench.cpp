// One 200 MB package file from the loopback host (served from its own thread), through the
// downloader: transfer, hash in 4 MiB reads off the user-interface thread, move into place.
// Reports MB/s and the process's peak resident memory, which must stay far below the file's size.
#include <memory>
#include <optional>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include "app/foundation/time/Scheduler.h"
#include "app/package/ModelDownloader.h"
#include "tests/support/PackageHost.h"

using namespace quendal;
using quendal::testing::PackageHost;

namespace {

constexpr qint64 kFileBytes = 200LL * 1000 * 1000;

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_DownloadFromLoopbackHost(benchmark::State &state)
{
    // The host lives on its own thread, as a real server would not share ours.
    QThread hostThread;
    hostThread.start();
    QObject anchor;
    anchor.moveToThread(&hostThread);
    std::unique_ptr<PackageHost> host;
    const auto response = PackageHost::Response::generated(kFileBytes, 11).withEtag("\"bench\"");
    const QString digest = response.body.sha256();
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            host = std::make_unique<PackageHost>();
            host->serve("/model.pt", response);
        },
        Qt::BlockingQueuedConnection);

    for (auto _ : state) {
        QTemporaryDir dir;
        ModelDownloader::Options options;
        options.stateFolder = dir.path();
        options.scheduler = std::make_shared<TimerScheduler>();
        ModelDownloader downloader(options);
        std::optional<ModelDownloader::Event> end;
        QEventLoop loop;
        downloader.setHandler([&](const ModelDownloader::Event &e) {
            if (e.kind != ModelDownloader::Event::Kind::progress) {
                end = e;
                loop.quit();
            }
        });
        downloader.start({TaskDescription{"model.pt", digest, dir.path()}.text(), host->url("/model.pt"), kFileBytes});
        loop.exec();
        if (!end || end->kind != ModelDownloader::Event::Kind::finished) {
            state.SkipWithError("download did not finish");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations()) * double(kFileBytes) / 1e6,
                                                benchmark::Counter::kIsRate);
    state.counters["peakRSS_MB"] = peakResidentMegabytes();

    QMetaObject::invokeMethod(&anchor, [&] { host.reset(); }, Qt::BlockingQueuedConnection);
    hostThread.quit();
    hostThread.wait();
}
BENCHMARK(BM_DownloadFromLoopbackHost)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
