// Download requests of the model store: planning the missing files, one transfer per entry,
// holding transfers back from metered networks, the cellular choice and the downloader's events.
#include <numeric>

#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"

namespace quendal {
namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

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

void ModelStore::startDownload(bool allowCellular, std::optional<bool> recompile)
{
    if (!m_manifest) {
        checkThenStart(allowCellular, recompile);
        return;
    }
    std::vector<Manifest::File> missing;
    for (const Manifest::File &file : requiredFiles())
        if (!isInstalled(file))
            missing.push_back(file);

    if (!m_folder.exists(QLatin1String(PackageFolder::kPreparedModel)))
        setRecompileAfterDownload(true);
    else if (recompile)
        setRecompileAfterDownload(*recompile);
    else
        setRecompileAfterDownload(std::any_of(missing.begin(), missing.end(), [](const Manifest::File &f) {
            return f.path.startsWith(QLatin1String(PackageFolder::kModelPackage));
        }));
    setCellularChoice(allowCellular);

    if (missing.empty()) {
        runCompileModel([] {});
        return;
    }
    std::set<QString> pending;
    std::map<QString, qint64> sizes;
    qint64 total = 0;
    for (const Manifest::File &file : missing) {
        pending.insert(file.path);
        sizes.emplace(file.path, file.bytes); // the first entry of a path wins
        total += file.bytes;
    }
    setPending(std::move(pending));
    setReceived({});
    setSizes(std::move(sizes));
    if (!m_silentUpdate)
        setState(State::downloading(0, total));
    Log::line(QStringLiteral("package %1: %2 files, cellular %3, silent %4")
                  .arg(m_language.rawValue())
                  .arg(missing.size())
                  .arg(boolText(allowCellular), boolText(m_silentUpdate)));
    startMissingTasks(missing, allowCellular);
}

bool ModelStore::makeDownloadTask(const Manifest::File &file, bool allowCellular)
{
    const QUrl url(file.url, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative())
        return false;
    // There is no per-request cellular permission here: startMissingTasks holds what may not use
    // a metered network, and the flag is kept to decide what to hold when the network changes.
    m_taskCellular[file.path] = allowCellular;
    m_downloader->start({TaskDescription{file.path, file.sha256, m_folder.root()}.text(), url, file.bytes});
    return true;
}

void ModelStore::startMissingTasks(const std::vector<Manifest::File> &files, bool allowCellular)
{
    const QStringList active = m_downloader->activePaths();
    for (const Manifest::File &file : files) {
        if (active.contains(file.path))
            continue;
        if (m_network->isMetered() && !allowCellular) {
            if (std::none_of(m_held.begin(), m_held.end(), [&](const Manifest::File &f) { return f.path == file.path; }))
                m_held.push_back(file);
            continue;
        }
        if (!makeDownloadTask(file, allowCellular))
            failPath(file.path, QStringLiteral("unusable address"));
    }
}

void ModelStore::failPath(const QString &path, const QString &message)
{
    // A path that can never start would keep the download pending forever: it fails now,
    // through the same rule as a failed transfer.
    QPointer<ModelStore> self(this);
    const DownloadEvent event = DownloadEvent::failed(path, message, false, DownloadEvent::Reason::damaged());
    QMetaObject::invokeMethod(
        this,
        [self, event] {
            if (self)
                self->handleDownloadEvent(event);
        },
        Qt::QueuedConnection);
}

void ModelStore::onNetworkChanged()
{
    if (m_network->isMetered()) {
        // Transfers that may not use a metered network pause where they are.
        for (const QString &path : m_downloader->activePaths()) {
            const auto permission = m_taskCellular.find(path);
            const bool allowed = permission != m_taskCellular.end() ? permission->second : m_downloadAllowsCellular;
            if (allowed || !m_manifest)
                continue;
            if (const Manifest::File *file = m_manifest->file(path)) {
                m_downloader->suspend(path);
                m_held.push_back(*file);
            }
        }
        return;
    }
    if (m_network->kind() == NetworkMonitor::Kind::offline || m_held.empty())
        return;
    std::vector<Manifest::File> held = std::move(m_held);
    m_held.clear();
    for (const Manifest::File &file : held)
        if (!makeDownloadTask(file, m_taskCellular.contains(file.path) ? m_taskCellular[file.path] : false))
            failPath(file.path, QStringLiteral("unusable address"));
}

QStringList ModelStore::heldPaths() const
{
    QStringList out;
    for (const Manifest::File &file : m_held)
        out << file.path;
    return out;
}

void ModelStore::setCellularChoice(bool allow)
{
    setDownloadAllowsCellular(allow);
    AppSettings::setValue(QLatin1String(kCellularKey), allow);
}

void ModelStore::restartDownloads(bool allowCellular)
{
    m_downloader->cancelAll();
    m_held.clear();
    m_taskCellular.clear();
    setVideoProgress({});
    startDownload(allowCellular);
}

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
    case DownloadEvent::Kind::finished: {
        m_taskCellular.erase(path);
        if (m_videoProgress.contains(path)) {
            std::map<QString, double> progress = m_videoProgress;
            progress.erase(path);
            setVideoProgress(std::move(progress));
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
        return;
    }
    case DownloadEvent::Kind::failed: {
        m_taskCellular.erase(path);
        Log::line(QStringLiteral("download failed ") + path + QStringLiteral(": ") + event.message
                  + QStringLiteral(" resume=") + boolText(event.canResume));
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
            // The silent update decides about retries; the failure is counted and kept for it.
            std::map<QString, int> retries = m_silentRetries;
            ++retries[path];
            setSilentRetries(std::move(retries));
            setSilentError(problem);
            return;
        }
        setState(State::failed(problem, true));
        return;
    }
    }
}

} // namespace quendal
