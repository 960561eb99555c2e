#pragma once
// The package's transfers as the store starts them: one per manifest entry, each with whether
// it may use a metered network. While the network is metered, entries that may not use it are
// held (and running ones paused) until it is not.
#include <functional>
#include <map>
#include <vector>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/package/PackageManifest.h"

namespace quendal {

class ModelDownloader;
class NetworkMonitor;

class PackageTransfers {
public:
    using File = PackageManifest::File;
    // Told about an entry whose transfer cannot start (its address is unusable).
    using Unstartable = std::function<void(const QString &path)>;

    // Transfers write below `root`.
    PackageTransfers(ModelDownloader &downloader, NetworkMonitor &network, QString root, Unstartable unstartable);

    // The parsed download address of an entry; empty when it is unusable.
    static QUrl downloadUrl(const File &file);
    // One transfer for an entry; false when its address is unusable (nothing started).
    bool start(const File &file, bool allowCellular);
    // Starts one entry's transfer, or holds it while the network is metered and it may not use
    // it; an entry whose transfer cannot start is reported unstartable.
    void startOrHold(const File &file, bool allowCellular);
    // startOrHold for each entry that has no transfer yet.
    void startMissing(const std::vector<File> &files, bool allowCellular);
    // After a change of network kind: pauses and holds what may not use a metered network
    // (`allowedByDefault` for transfers not started here; entries looked up in `manifest`),
    // or starts what was held once the network is neither metered nor offline.
    void networkChanged(const PackageManifest *manifest, bool allowedByDefault);
    // Paths held back until the network is not metered.
    QStringList heldPaths() const;
    // A transfer ended (arrived or failed).
    void ended(const QString &path);
    // Forgets every transfer and held entry, so nothing of them starts again.
    void forget();

private:
    ModelDownloader &m_downloader;
    NetworkMonitor &m_network;
    QString m_root;
    Unstartable m_unstartable;
    std::map<QString, bool> m_cellular;
    std::vector<File> m_held;
};

} // namespace quendal
