/*
 * Works out a video button's state from the package store on each read; just the video id and the
 * native language are kept here. language() picks the narration, entry() looks up the manifest
 * file for it, and status() compares that file with what is installed or loading. The symbol, the
 * text and the effect of a tap follow from these.
 */
#include "app/package/views/VideoButtonModel.h"

#include <QCoreApplication>

#include "app/foundation/files/ByteCount.h"

namespace quendal {
namespace {

// The how-to videos are H.264/AAC files; the FFmpeg media backend decodes them with the FFmpeg
// the audio engine already uses (the default backend would need further system plugins). Audio
// capture and output do not go through the media backend. Chosen before any media object exists,
// unless the environment names a backend.
void chooseMediaBackend()
{
    // True for an unset variable and also for one set to nothing, so an empty value is replaced as
    // well.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}
// Qt calls the function while the QCoreApplication is being constructed, which puts the variable
// in place before code that runs after the constructor.
Q_COREAPP_STARTUP_FUNCTION(chooseMediaBackend)

} // namespace

VideoButtonModel::VideoButtonModel(QObject *parent) : PackageViewModel(parent) {}

void VideoButtonModel::setVideoId(const QString &id)
{
    if (m_videoId == id)
        return;
    m_videoId = id;
    emit changed();
}

void VideoButtonModel::setNativeLanguage(const QString &code)
{
    if (m_nativeLanguage == code)
        return;
    m_nativeLanguage = code;
    emit changed();
}

// If the manifest lists "de" and "tr" for the video, a learner with "tr" gets "tr" and one with
// "en" gets "de". The fallback "de" is not checked against the manifest; entry() is what finds out
// whether such a file exists.
QString VideoButtonModel::language() const
{
    if (models()) {
        const std::map<QString, QStringList> videos = models()->videoFiles();
        const auto found = videos.find(m_videoId);
        if (found != videos.end() && !m_nativeLanguage.isEmpty() && found->second.contains(m_nativeLanguage))
            return m_nativeLanguage;
    }
    return QStringLiteral("de");
}

std::optional<PackageManifest::File> VideoButtonModel::entry() const
{
    return models() ? models()->videoFile(m_videoId, language()) : std::nullopt;
}

// An entry implies a store, so models() needs no null check after the first return. Installed is
// tested before downloading and wins if both hold.
VideoButtonModel::Status VideoButtonModel::status() const
{
    const std::optional<PackageManifest::File> file = entry();
    if (!file)
        return Status::notDownloaded;
    if (!models()->videoUrl(m_videoId, language()).isEmpty())
        return Status::installed;
    // Running downloads are keyed by the manifest file's path, not by the video id, so each
    // language version has its own progress.
    if (models()->videoProgress().contains(file->path))
        return Status::downloading;
    return Status::notDownloaded;
}

// Gives 0 whenever no download is listed for the file, which includes a video that is already
// installed.
double VideoButtonModel::progress() const
{
    const std::optional<PackageManifest::File> file = entry();
    if (!file)
        return 0;
    const auto found = models()->videoProgress().find(file->path);
    return found == models()->videoProgress().end() ? 0 : found->second;
}

// A loading video keeps the download arrow; the play symbol waits until the file is installed.
QString VideoButtonModel::symbol() const
{
    return status() == Status::installed ? QStringLiteral("play.circle.fill") : QStringLiteral("arrow.down.circle");
}

QString VideoButtonModel::statusText() const
{
    const std::optional<PackageManifest::File> file = entry();
    if (!file)
        return {};
    switch (status()) {
    case Status::downloading:
        return QStringLiteral("Loading …");
    case Status::installed:
        return QStringLiteral("Video · on this device");
    // Left to the return below the switch, which needs the file's size for its text.
    case Status::notDownloaded:
        break;
    }
    return QStringLiteral("Video · %1, loads once").arg(formatFileBytes(file->bytes));
}

QUrl VideoButtonModel::videoUrl() const { return models() ? models()->videoUrl(m_videoId, language()) : QUrl(); }

// The status is read at the moment of the tap, so a second tap during a download falls into the
// downloading case and starts nothing.
void VideoButtonModel::tap()
{
    const std::optional<PackageManifest::File> file = entry();
    if (!file)
        return;
    switch (status()) {
    case Status::installed:
        emit playRequested();
        return;
    case Status::notDownloaded:
        models()->downloadVideo(*file);
        return;
    case Status::downloading:
        return;
    }
}

} // namespace quendal
