/*
 * Looks up videos in the owner's manifest and tracks their transfers in a map from path to share
 * received. An entry in that map marks a path as a video in transfer: download adds it, progressed
 * updates it, and arrived, failed and remove drop it. Every change of the map or the byte count
 * goes through assign, which runs `changed` only for a different value.
 */
#include "app/package/PackageVideos.h"

#include <algorithm>

#include <QFile>

#include "app/package/PackageTransfers.h"

namespace quendal {
namespace {

const QString kGerman = QStringLiteral("de");

} // namespace

// The manifest is kept as a reference to the owner's optional, so a manifest replaced there is
// seen here at once. The owner's optional, the folder and the transfers must outlive this object.
PackageVideos::PackageVideos(const PackageFolder &folder, const std::optional<PackageManifest> &manifest,
                             PackageTransfers &transfers, std::function<void()> changed)
    : m_folder(folder), m_manifest(manifest), m_transfers(transfers), m_changed(std::move(changed))
{
}

std::map<QString, QStringList> PackageVideos::files() const
{
    std::map<QString, QStringList> videos;
    if (!m_manifest)
        return videos;
    for (const File &file : m_manifest->files)
        if (file.video && file.lang)
            videos[*file.video].append(*file.lang);
    return videos;
}

std::optional<PackageVideos::File> PackageVideos::file(const QString &id, const QString &lang) const
{
    if (!m_manifest)
        return std::nullopt;
    // An entry without a video or a language has an empty optional, which never equals a given
    // string, so it cannot match.
    const auto find = [&](const QString &language) -> std::optional<File> {
        for (const File &file : m_manifest->files)
            if (file.video == id && file.lang == language)
                return file;
        return std::nullopt;
    };
    if (std::optional<File> exact = find(lang))
        return exact;
    return find(kGerman);
}

QUrl PackageVideos::url(const QString &id, const QString &lang) const
{
    if (!m_manifest)
        return {};
    // The first matching entry decides: if it is not installed the answer is empty, even when a
    // later entry for the same pair is.
    for (const File &file : m_manifest->files)
        if (file.video == id && file.lang == lang)
            return m_folder.isInstalled(file) ? QUrl::fromLocalFile(m_folder.path(file.path)) : QUrl();
    return {};
}

void PackageVideos::download(const File &file)
{
    if (m_folder.isInstalled(file) || PackageTransfers::downloadUrl(file).isEmpty() || m_progress.contains(file.path))
        return;
    // The progress entry is set before the transfer starts, because progressed, arrived and failed
    // ignore a path without one.
    std::map<QString, double> progress = m_progress;
    progress[file.path] = 0.0;
    setProgress(std::move(progress));
    // A video goes on any network kind, whatever the package's own cellular choice.
    m_transfers.startOrHold(file, true);
}

void PackageVideos::remove(const File &file)
{
    QFile::remove(m_folder.path(file.path));
    QFile::remove(m_folder.sidecarPath(file.path));
    // This does nothing for a video that is not in transfer. For one that is, its later transfer
    // events are no longer taken as a video's.
    dropProgress(file.path);
    refreshBytes();
    // The installed file is gone even when the byte count stays (an entry of 0 bytes).
    m_changed();
}

void PackageVideos::refreshBytes() { setBytes(m_manifest ? m_folder.installedOptionalBytes(*m_manifest) : 0); }

void PackageVideos::setProgress(std::map<QString, double> value) { assign(m_progress, std::move(value)); }
void PackageVideos::setBytes(qint64 value) { assign(m_bytes, value); }

bool PackageVideos::progressed(const QString &path, qint64 written)
{
    if (!m_progress.contains(path) || !m_manifest)
        return false;
    const File *file = m_manifest->file(path);
    if (!file)
        return false;
    std::map<QString, double> progress = m_progress;
    // The divisor is at least 1, so an entry of 0 bytes does not divide by zero. With 50 of 200
    // bytes written the share is 0.25; it is not capped at 1.
    progress[path] = double(written) / double(std::max<qint64>(file->bytes, 1));
    setProgress(std::move(progress));
    return true;
}

bool PackageVideos::arrived(const QString &path)
{
    // The drop doubles as the test for a video, so other arrivals cause no recount. `changed` can
    // run twice here, once for the progress and once for the bytes.
    if (!dropProgress(path))
        return false;
    refreshBytes();
    return true;
}

bool PackageVideos::failed(const QString &path) { return dropProgress(path); }

bool PackageVideos::dropProgress(const QString &path)
{
    if (!m_progress.contains(path))
        return false;
    std::map<QString, double> progress = m_progress;
    progress.erase(path);
    setProgress(std::move(progress));
    return true;
}

} // namespace quendal
