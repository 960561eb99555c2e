// The downloader's events in the model store: progress of the visible, silent and video
// downloads, the end of a plan, and failures with the retry rule of silent downloads.
#include <numeric>

#include "app/foundation/log/Log.h"
#include "app/package/ModelStore.h"

namespace quendal {
namespace {

PackageProblem problemFor(const DownloadEvent::Reason &reason)
{
    switch (reason.which()) {
    case DownloadEvent::Reason::Case::server:
        return PackageProblem::server(reason.status());
    case DownloadEvent::Reason::Case::damaged:
        return PackageProblem::damaged();
    case DownloadEvent::Reason::Case::noSpace:
        return PackageProblem::noSpace();
    case DownloadEvent::Reason::Case::connection:
    case DownloadEvent::Reason::Case::other:
        return PackageProblem::interrupted();
    }
    return PackageProblem::interrupted();
}

qint64 sum(const std::map<QString, qint64> &values)
{
    return std::accumulate(values.begin(), values.end(), qint64(0), [](qint64 a, const auto &kv) { return a + kv.second; });
}

} // namespace

void ModelStore::updateProgress()
{
    const qint64 total = std::max<qint64>(sum(m_sizes), 1);
    const qint64 shown = std::min(sum(m_received), total);
    if (!m_silentUpdate && m_state.is(State::Case::downloading))
        setState(State::downloading(shown, total));
    if (m_silentUpdate)
        setSilentProgress(SilentProgress{shown, total});
}

void ModelStore::handleDownloadEvent(const DownloadEvent &event)
{
    if (!m_manifest)
        return;
    const QString &path = event.path;
    switch (event.kind) {
    case DownloadEvent::Kind::progress: {
        if (const auto video = m_videoProgress.find(path); video != m_videoProgress.end()) {
            if (const Manifest::File *file = m_manifest->file(path)) {
                std::map<QString, double> progress = m_videoProgress;
                progress[path] = double(event.written) / double(std::max<qint64>(file->bytes, 1));
                setVideoProgress(std::move(progress));
                return;
            }
        }
        if (!m_pending.contains(path))
            return;
        std::map<QString, qint64> received = m_received;
        received[path] = event.written;
        setReceived(std::move(received));
        updateProgress();
        return;
    }
    case DownloadEvent::Kind::finished:
        onFinished(path);
        return;
    case DownloadEvent::Kind::failed:
        onFailed(event);
        return;
    }
}

void ModelStore::onFinished(const QString &path)
{
    m_taskCellular.erase(path);
    if (m_videoProgress.contains(path)) {
        std::map<QString, double> progress = m_videoProgress;
        progress.erase(path);
        setVideoProgress(std::move(progress));
        refreshVideoBytes();
        return;
    }
    if (!m_pending.contains(path))
        return;
    std::set<QString> pending = m_pending;
    pending.erase(path);
    std::map<QString, qint64> received = m_received;
    const Manifest::File *file = m_manifest->file(path);
    received[path] = m_sizes.contains(path) ? m_sizes.at(path) : (file ? file->bytes : 0);
    setReceived(std::move(received));
    setPending(std::move(pending));
    if (!m_pending.empty())
        updateProgress();
    else
        runCompileModel([] {});
}

void ModelStore::onFailed(const DownloadEvent &event)
{
    const QString &path = event.path;
    m_taskCellular.erase(path);
    Log::line(QStringLiteral("download failed ") + path + QStringLiteral(": ") + event.message + QStringLiteral(" resume=")
              + flagText(event.canResume));
    const PackageProblem problem = problemFor(event.reason);
    if (m_videoProgress.contains(path)) {
        std::map<QString, double> progress = m_videoProgress;
        progress.erase(path);
        setVideoProgress(std::move(progress));
        setSilentError(problem);
        return;
    }
    if (!m_pending.contains(path))
        return;
    if (m_silentUpdate) {
        countSilentFailure(path, problem);
        return;
    }
    // The other transfers go on; their progress no longer moves the failed state.
    setState(State::failed(problem, true));
}

void ModelStore::countSilentFailure(const QString &path, const PackageProblem &problem)
{
    std::map<QString, int> retries = m_silentRetries;
    const int failures = ++retries[path];
    setSilentRetries(std::move(retries));
    setSilentError(problem);
    const Manifest::File *file = m_manifest->file(path);
    if (failures > kSilentRetries || !file) {
        // Given up: the error stays for the status view; the next update check starts anew.
        setSilentUpdate(false);
        setSilentProgress(std::nullopt);
        setPending({});
        return;
    }
    retrySilentFile(*file, failures);
}

void ModelStore::retrySilentFile(const Manifest::File &file, int attempt)
{
    // The retry does not ask whether the update still runs: a file that arrives after a
    // give-up is installed all the same and its events are ignored.
    // One waiting retry per failure, not per path: a second failure inside the first wait
    // must not cancel the first retry.
    std::erase_if(m_silentRetryJobs, [](const auto &entry) { return !entry.second.isActive(); });
    m_silentRetryJobs[file.path + QStringLiteral("\n%1").arg(attempt)] = m_scheduler->after(kSilentRetryStep * attempt, [this, file, attempt] {
        Log::line(QStringLiteral("silent update: retry %1 for %2").arg(attempt).arg(file.path));
        startTask(file, false);
    });
}

} // namespace quendal
