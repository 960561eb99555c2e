#include "app/package/PackageTransfers.h"

#include <algorithm>
#include <set>

#include "app/package/DownloadTaskList.h"
#include "app/package/ModelDownloader.h"
#include "app/package/NetworkMonitor.h"

namespace quendal {

PackageTransfers::PackageTransfers(ModelDownloader &downloader, NetworkMonitor &network, QString root, Unstartable unstartable)
    : m_downloader(downloader), m_network(network), m_root(std::move(root)), m_unstartable(std::move(unstartable))
{
}

QUrl PackageTransfers::downloadUrl(const File &file)
{
    const QUrl url(file.url, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() ? url : QUrl();
}

bool PackageTransfers::start(const File &file, bool allowCellular)
{
    const QUrl url = downloadUrl(file);
    if (url.isEmpty())
        return false;
    // There is no per-request cellular permission here: startOrHold holds what may not use a
    // metered network, and the flag is kept to decide what to hold when the network changes.
    m_cellular[file.path] = allowCellular;
    m_downloader.start({TaskDescription{file.path, file.sha256, m_root}.text(), url, file.bytes});
    return true;
}

void PackageTransfers::startMissing(const std::vector<File> &files, bool allowCellular)
{
    // The downloader lists what it cannot run yet, so starting many entries holds nothing up.
    const QStringList activeList = m_downloader.activePaths();
    const std::set<QString> active(activeList.begin(), activeList.end());
    for (const File &file : files)
        if (!active.contains(file.path))
            startOrHold(file, allowCellular);
}

void PackageTransfers::startOrHold(const File &file, bool allowCellular)
{
    if (m_network.isMetered() && !allowCellular) {
        if (std::none_of(m_held.begin(), m_held.end(), [&](const File &f) { return f.path == file.path; }))
            m_held.push_back(file);
        return;
    }
    if (!start(file, allowCellular))
        m_unstartable(file.path);
}

void PackageTransfers::networkChanged(const PackageManifest *manifest, bool allowedByDefault)
{
    if (m_network.isMetered()) {
        // Transfers that may not use a metered network pause where they are.
        for (const QString &path : m_downloader.activePaths()) {
            const auto permission = m_cellular.find(path);
            const bool allowed = permission != m_cellular.end() ? permission->second : allowedByDefault;
            if (allowed || !manifest)
                continue;
            if (const File *file = manifest->file(path)) {
                m_downloader.suspend(path);
                m_held.push_back(*file);
            }
        }
        return;
    }
    if (m_network.kind() == NetworkMonitor::Kind::offline || m_held.empty())
        return;
    std::vector<File> held = std::move(m_held);
    m_held.clear();
    for (const File &file : held)
        if (!start(file, m_cellular.contains(file.path) ? m_cellular[file.path] : false))
            m_unstartable(file.path);
}

QStringList PackageTransfers::heldPaths() const
{
    QStringList out;
    for (const File &file : m_held)
        out << file.path;
    return out;
}

void PackageTransfers::ended(const QString &path) { m_cellular.erase(path); }

void PackageTransfers::forget()
{
    m_held.clear();
    m_cellular.clear();
}

} // namespace quendal
