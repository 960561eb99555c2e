// The how-to videos: optional manifest entries with a video identifier and a narration
// language, fetched one at a time on request and deleted by the learner.
#include <QFile>

#include "app/package/ModelStore.h"

namespace quendal {
namespace {

const QString kGerman = QStringLiteral("de");

} // namespace

std::map<QString, QStringList> ModelStore::videoFiles() const
{
    std::map<QString, QStringList> videos;
    if (!m_manifest)
        return videos;
    for (const Manifest::File &file : m_manifest->files)
        if (file.video && file.lang)
            videos[*file.video].append(*file.lang);
    return videos;
}

std::optional<ModelStore::Manifest::File> ModelStore::videoFile(const QString &id, const QString &lang) const
{
    if (!m_manifest)
        return std::nullopt;
    const auto find = [&](const QString &language) -> std::optional<Manifest::File> {
        for (const Manifest::File &file : m_manifest->files)
            if (file.video == id && file.lang == language)
                return file;
        return std::nullopt;
    };
    if (std::optional<Manifest::File> exact = find(lang))
        return exact;
    return find(kGerman);
}

QUrl ModelStore::videoUrl(const QString &id, const QString &lang) const
{
    if (!m_manifest)
        return {};
    for (const Manifest::File &file : m_manifest->files)
        if (file.video == id && file.lang == lang)
            return isInstalled(file) ? QUrl::fromLocalFile(m_folder.path(file.path)) : QUrl();
    return {};
}

void ModelStore::downloadVideo(const Manifest::File &file)
{
    if (isInstalled(file) || downloadUrl(file).isEmpty() || m_videoProgress.contains(file.path))
        return;
    std::map<QString, double> progress = m_videoProgress;
    progress[file.path] = 0.0;
    setVideoProgress(std::move(progress));
    // A video goes on any network kind, whatever the package's own cellular choice.
    startTask(file, true);
}

void ModelStore::deleteVideo(const Manifest::File &file)
{
    QFile::remove(m_folder.path(file.path));
    QFile::remove(m_folder.sidecarPath(file.path));
    if (m_videoProgress.contains(file.path)) {
        std::map<QString, double> progress = m_videoProgress;
        progress.erase(file.path);
        setVideoProgress(std::move(progress));
    }
    refreshVideoBytes();
    // The installed file is gone even when the byte count stays (an entry of 0 bytes).
    emit videosChanged();
}

} // namespace quendal
