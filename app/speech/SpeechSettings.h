#pragma once
// The learner's speaking and listening settings that several screens share: hands-free listening
// or hold-to-speak ("roadAutoListen", read by the lesson, road and practice screens alike) and the
// playback speed of takes and reference voices ("playbackRate"). One object, so a change made on
// one screen reaches every screen that shows it.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/settings/LearnerSettings.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

class AppSettings;

class SpeechSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool autoListen READ autoListen WRITE setAutoListen NOTIFY autoListenChanged)
    Q_PROPERTY(double playbackRate READ playbackRate WRITE setPlaybackRate NOTIFY playbackRateChanged)

public:
    static constexpr const auto &kAutoListenKey = LearnerSettings::kHandsFreeKey;
    static constexpr const auto &kPlaybackRateKey = LearnerSettings::kPlaybackRateKey;

    // The app makes one at start and hands it to every screen that reads it; UI thread only.
    // No default: QML would make its own singleton with it instead of asking create().
    SpeechSettings(AppSettings &settings, QObject *parent);

    // Makes `settings` QML's singleton "SpeechSettings" for the engines that ask for it from now on.
    static void shareWithQml(SpeechSettings *settings);
    // QML's singleton: the object shared with it; the engine does not own that one. One must
    // be shared before any engine asks (see SettingsForQml.h).
    static SpeechSettings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // True: tap to speak, the check listens by itself; false: hold the key while speaking.
    // True when absent or not a Boolean.
    bool autoListen() const { return m_autoListen; }
    void setAutoListen(bool on);
    // 1.0 when absent or not a number above 0; any other stored number is kept as it is.
    double playbackRate() const { return m_playbackRate; }
    void setPlaybackRate(double rate);

    // Reads the stored values again (after the file was written behind the store's back).
    void reload();

signals:
    void autoListenChanged();
    void playbackRateChanged();

private:
    AppSettings &m_settings;
    bool m_autoListen = true;
    double m_playbackRate = 1.0;
};

} // namespace quendal
