#include "app/speech/SpeechSettings.h"

#include <QJSEngine>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {

SpeechSettings::SpeechSettings()
{
    reload();
    // The settings sheet writes the keys directly; the cached values follow.
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, [this](const QString &key) {
        if (key == QLatin1String(kAutoListenKey) || key == QLatin1String(kPlaybackRateKey))
            reload();
    });
}

SpeechSettings *SpeechSettings::instance()
{
    static SpeechSettings *settings = new SpeechSettings;
    return settings;
}

SpeechSettings *SpeechSettings::create(QQmlEngine *, QJSEngine *)
{
    SpeechSettings *settings = instance();
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

void SpeechSettings::reload()
{
    const QVariant listen = AppSettings::value(QString::fromLatin1(kAutoListenKey));
    const bool autoListen = listen.isValid() ? listen.toBool() : true;
    const QVariant rate = AppSettings::value(QString::fromLatin1(kPlaybackRateKey));
    const double playbackRate = rate.isValid() ? rate.toDouble() : 1.0;
    if (autoListen != m_autoListen) {
        m_autoListen = autoListen;
        emit autoListenChanged();
    }
    if (playbackRate != m_playbackRate) {
        m_playbackRate = playbackRate;
        emit playbackRateChanged();
    }
}

void SpeechSettings::setAutoListen(bool on)
{
    if (on == m_autoListen)
        return;
    m_autoListen = on;
    AppSettings::setValue(QString::fromLatin1(kAutoListenKey), on);
    emit autoListenChanged();
}

void SpeechSettings::setPlaybackRate(double rate)
{
    if (rate == m_playbackRate)
        return;
    m_playbackRate = rate;
    AppSettings::setValue(QString::fromLatin1(kPlaybackRateKey), rate);
    emit playbackRateChanged();
}

} // namespace quendal
