#pragma once
// The how-to videos of the package: optional manifest entries with a video identifier and a
// narration language, fetched one at a time on request and deleted by the learner; the
// progress of their transfers and the bytes of the installed ones.
#include <functional>
#include <map>
#include <optional>

#include <QString>
#include <QStringList>
#include <QUrl>

#include "app/package/PackageFolder.h"
#include "app/package/PackageManifest.h"

namespace quendal {

class PackageTransfers;

class PackageVideos {
public:
    using File = PackageManifest::File;

    // Reads `manifest` (the one in use, held by the owner) and `folder`; starts transfers through
    // `transfers`. `changed` runs after the progress or the byte count took a different value,
    // and after a video was deleted.
    PackageVideos(const PackageFolder &folder, const std::optional<PackageManifest> &manifest, PackageTransfers &transfers,
                  std::function<void()> changed);

    // Video identifier → its narration languages in manifest order (listed as often as entries
    // carry them); empty without a manifest.
    std::map<QString, QStringList> files() const;
    // The first entry of the video in `lang`, else the first in "de", else nothing.
    std::optional<File> file(const QString &id, const QString &lang) const;
    // The installed file of the video in exactly `lang` (no German fallback); empty when the
    // entry is missing or not installed.
    QUrl url(const QString &id, const QString &lang) const;
    // Starts one video's transfer on any network kind, with a progress entry; nothing when it is
    // installed, its address does not parse or it is already in transfer.
    void download(const File &file);
    // Removes an installed video and its sidecar (failures ignored), drops its progress entry
    // and recounts; a transfer under way goes on.
    void remove(const File &file);
    // Recounts the bytes of the installed optional entries.
    void refreshBytes();

    // Path → the share of the video's bytes received.
    const std::map<QString, double> &progress() const { return m_progress; }
    void setProgress(std::map<QString, double> value);
    qint64 bytes() const { return m_bytes; }
    void setBytes(qint64 value);

    // The transfer events of a video; each is false when `path` is no video in transfer.
    bool progressed(const QString &path, qint64 written);
    bool arrived(const QString &path);
    bool failed(const QString &path);

private:
    template <class T> void assign(T &field, T value)
    {
        if (field == value)
            return;
        field = std::move(value);
        m_changed();
    }
    bool dropProgress(const QString &path);

    const PackageFolder &m_folder;
    const std::optional<PackageManifest> &m_manifest;
    PackageTransfers &m_transfers;
    std::function<void()> m_changed;
    std::map<QString, double> m_progress;
    qint64 m_bytes = 0;
};

} // namespace quendal
