// Download requests of the model store: planning the missing files, one transfer per entry,
// joining entries to a running plan, holding transfers back from metered networks and the
// cellular choice.
#include <QPointer>

#include "app/foundation/log/Log.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/package/ModelDownloader.h"
#include "app/package/ModelStore.h"
#include "app/package/NetworkMonitor.h"
#include "app/package/model/PreparedModelMark.h"

namespace quendal {

QString ModelStore::flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

void ModelStore::startDownload(bool allowCellular, std::optional<bool> recompile)
{
    if (!m_manifest) {
        checkThenStart(allowCellular, recompile);
        return;
    }
    const std::vector<Manifest::File> missing = missingFiles();

    // The vocabulary counts as part of the model: a prepared model must match its classes.
    if (!m_folder.exists(QLatin1String(PackageFolder::kPreparedModel)))
        setRecompileAfterDownload(true);
    else if (recompile)
        setRecompileAfterDownload(*recompile);
    else
        setRecompileAfterDownload(std::any_of(missing.begin(), missing.end(), [](const Manifest::File &f) {
            return PreparedModelMark::isModelFile(f.path);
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
                  .arg(flagText(allowCellular), flagText(m_silentUpdate)));
    markModelUpdate(missing);
    startMissingTasks(missing, allowCellular);
}

QUrl ModelStore::downloadUrl(const Manifest::File &file)
{
    const QUrl url(file.url, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

bool ModelStore::makeDownloadTask(const Manifest::File &file, bool allowCellular)
{
    const QUrl url = downloadUrl(file);
    if (url.isEmpty())
        return false;
    // There is no per-request cellular permission here: startMissingTasks holds what may not use
    // a metered network, and the flag is kept to decide what to hold when the network changes.
    m_taskCellular[file.path] = allowCellular;
    m_downloader->start({TaskDescription{file.path, file.sha256, m_folder.root()}.text(), url, file.bytes});
    return true;
}

void ModelStore::startMissingTasks(const std::vector<Manifest::File> &files, bool allowCellular)
{
    // The downloader lists what it cannot run yet, so starting many entries holds nothing up.
    const QStringList activeList = m_downloader->activePaths();
    const std::set<QString> active(activeList.begin(), activeList.end());
    for (const Manifest::File &file : files)
        if (!active.contains(file.path))
            startTask(file, allowCellular);
}

void ModelStore::startTask(const Manifest::File &file, bool allowCellular)
{
    if (m_network->isMetered() && !allowCellular) {
        if (std::none_of(m_held.begin(), m_held.end(), [&](const Manifest::File &f) { return f.path == file.path; }))
            m_held.push_back(file);
        return;
    }
    if (!makeDownloadTask(file, allowCellular))
        failPath(file.path, QStringLiteral("unusable address"));
}

void ModelStore::joinDownloads(const std::vector<Manifest::File> &files, bool allowCellular)
{
    std::set<QString> pending = m_pending;
    std::map<QString, qint64> sizes = m_sizes;
    std::vector<Manifest::File> joined;
    for (const Manifest::File &file : files)
        if (pending.insert(file.path).second) {
            sizes[file.path] = file.bytes;
            joined.push_back(file);
        }
    setPending(std::move(pending));
    setSizes(std::move(sizes));
    markModelUpdate(joined);
    for (const Manifest::File &file : joined)
        startTask(file, allowCellular);
}

void ModelStore::markModelUpdate(const std::vector<Manifest::File> &files) const
{
    if (std::any_of(files.begin(), files.end(), [](const Manifest::File &f) { return PreparedModelMark::isModelFile(f.path); }))
        PreparedModelMark::write(m_folder);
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


} // namespace quendal
