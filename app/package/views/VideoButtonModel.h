#pragma once
// The decisions of one how-to video's button: which narration language, whether it shows at all,
// whether the video is on the device, loading or not yet fetched, its symbol and status line,
// and what a tap does (fetch, or play). Everything is derived from the package store whenever it
// changes, so the button follows downloads and deletions as they happen. VideoButton.qml lays it
// out. UI thread only.
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "app/package/views/PackageViewModel.h"

namespace quendal {

class VideoButtonModel : public quendal::PackageViewModel {
    Q_OBJECT
    QML_ELEMENT

    // --- Inputs: models (PackageViewModel)
    // The video identifier of the manifest entries ("willkommen").
    Q_PROPERTY(QString videoId READ videoId WRITE setVideoId NOTIFY changed FINAL)
    // The learner's native-language code.
    Q_PROPERTY(QString nativeLanguage READ nativeLanguage WRITE setNativeLanguage NOTIFY changed FINAL)

    // --- Outputs
    // The manifest offers the video in the narration language or in German.
    Q_PROPERTY(bool shown READ shown NOTIFY changed FINAL)
    Q_PROPERTY(bool installed READ installed NOTIFY changed FINAL)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed FINAL)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed FINAL)
    Q_PROPERTY(QString identifier READ identifier NOTIFY changed FINAL)
    Q_PROPERTY(QUrl videoUrl READ videoUrl NOTIFY changed FINAL)

public:
    enum class Status { notDownloaded, downloading, installed };

    explicit VideoButtonModel(QObject *parent = nullptr);

    const QString &videoId() const { return m_videoId; }
    void setVideoId(const QString &id);
    const QString &nativeLanguage() const { return m_nativeLanguage; }
    void setNativeLanguage(const QString &code);

    // The native language when the manifest lists it for this video, else "de".
    QString language() const;
    // The entry the button fetches: in the narration language, else in German.
    std::optional<PackageManifest::File> entry() const;
    Status status() const;

    bool shown() const { return entry().has_value(); }
    bool installed() const { return status() == Status::installed; }
    bool downloading() const { return status() == Status::downloading; }
    double progress() const;
    QString symbol() const;
    QString statusText() const;
    QString identifier() const { return QStringLiteral("video.") + m_videoId; }
    QUrl videoUrl() const;

    // A tap: fetches the video when it is not on the device (asking no cellular consent);
    // when it is, asks for the player (playRequested). Nothing while it is loading.
    Q_INVOKABLE void tap();

signals:
    void playRequested();

private:
    QString m_videoId;
    QString m_nativeLanguage;
};

} // namespace quendal
