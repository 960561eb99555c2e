// A package of many small files from the loopback host (served from its own thread), started one
// after another on the user-interface thread as the model store starts a plan's missing files.
// Reports the longest time the event loop was held (a 1 ms ticker measures the gaps between its
// ticks), the whole time, and the task-list writes.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "app/foundation/time/Scheduler.h"
#include "app/package/ModelDownloader.h"
#include "tests/support/PackageHost.h"

using namespace quendal;
using quendal::testing::PackageHost;

namespace {

using Clock = std::chrono::steady_clock;

// The real disk, counting the writes of the task list.
class CountingStorage final : public DownloadStorage {
public:
    // Part files open on the real disk without being counted; only replace adds to the count.
    std::unique_ptr<Part> open(const QString &path, bool fresh) override { return DownloadStorage::real()->open(path, fresh); }
    void replace(const QString &path, const QByteArray &bytes) override
    {
        // The base class does the replacing, and the count goes up only once that call has
        // returned.
        DownloadStorage::replace(path, bytes);
        ++writes;
    }
    std::atomic<int> writes = 0; // counted on the downloads' worker thread
};

QString fileName(int i) { return QStringLiteral("f%1.bin").arg(i); }
// The letter repeats after 26 files, but the number at the end keeps the bodies different: files 0
// and 26 both hold 2048 times "a", then "0" or "26". So each file has its own digest.
QByteArray fileBody(int i) { return QByteArray(2048, char('a' + i % 26)) + QByteArray::number(i); }

void BM_ManyEntriesFromLoopbackHost(benchmark::State &state)
{
    const int files = int(state.range(0));
    QThread hostThread;
    hostThread.start();
    // Belongs to the host thread, so that calls invoked through it run there.
    QObject anchor;
    anchor.moveToThread(&hostThread);
    std::unique_ptr<PackageHost> host;
    // The host is made on the thread that serves it. The call blocks until the lambda is done, so
    // its references stay valid and every file is served before the first download starts.
    QMetaObject::invokeMethod(
        &anchor,
        [&] {
            host = std::make_unique<PackageHost>();
            for (int i = 0; i < files; ++i)
                host->serve("/" + fileName(i), PackageHost::Response::ok(fileBody(i)));
        },
        Qt::BlockingQueuedConnection);
    std::vector<QString> digests;
    // Hashed before the timed loop, so this work is not part of the measured time.
    for (int i = 0; i < files; ++i)
        digests.push_back(QString::fromLatin1(QCryptographicHash::hash(fileBody(i), QCryptographicHash::Sha256).toHex()));

    double longestStall = 0;
    int writes = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        auto storage = std::make_shared<CountingStorage>();
        ModelDownloader::Options options;
        options.stateFolder = dir.path();
        options.scheduler = std::make_shared<TimerScheduler>();
        options.storage = storage;
        ModelDownloader downloader(options);
        int ended = 0, failed = 0;
        QEventLoop loop;
        downloader.setHandler([&](const ModelDownloader::Event &e) {
            if (e.kind == ModelDownloader::Event::Kind::progress)
                return;
            // A failed file counts as ended too, so the loop below still quits when some files
            // fail.
            failed += e.kind == ModelDownloader::Event::Kind::failed;
            if (++ended == files)
                loop.quit();
        });
        Clock::time_point last = Clock::now();
        double stall = 0;
        QTimer ticker;
        ticker.setInterval(1);
        // The gap between two ticks is how long the loop was held: ticks at 10 ms and 35 ms give
        // 25. An idle loop still shows about the ticker's own 1 ms.
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        ticker.start();
        // Runs once the loop is going, so the ticker sees the time all the starts take together. A
        // quit before exec would also have no effect.
        QTimer::singleShot(0, [&] {
            for (int i = 0; i < files; ++i)
                downloader.start({TaskDescription{fileName(i), digests[std::size_t(i)], dir.path()}.text(),
                                  host->url("/" + fileName(i)), fileBody(i).size()});
        });
        loop.exec();
        ticker.stop();
        if (failed > 0) {
            state.SkipWithError("a file failed");
            break;
        }
        longestStall = std::max(longestStall, stall);
        // Holds the last iteration's count, while the stall is the longest over all iterations.
        writes = storage->writes;
    }
    state.counters["longestStall_ms"] = longestStall;
    state.counters["listWrites"] = writes;

    // The host goes on its own thread, and before quit: a blocking call to a thread whose event
    // loop has ended would never return.
    QMetaObject::invokeMethod(&anchor, [&] { host.reset(); }, Qt::BlockingQueuedConnection);
    hostThread.quit();
    hostThread.wait();
}
// Real time, because much of the work is done on other threads while this one waits.
BENCHMARK(BM_ManyEntriesFromLoopbackHost)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
