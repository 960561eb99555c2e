#include "app/speech/SpeechSettings.h"

#include <QJSEngine>
#include <QPointer>

#include <cmath>
#include <optional>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsForQml.h"

namespace quendal {

namespace {

// Values written by the app are typed; read back from the settings file they are text, so
// "true"/"false" and numeric text count as the types they were written as.
std::optional<bool> storedBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
    }
    return std::nullopt;
}

std::optional<double> storedRate(const QVariant &value)
{
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        number = value.toDouble(&ok);
        break;
    case QMetaType::QString:
        number = value.toString().trimmed().toDouble(&ok);
        break;
    default:
        break;
    }
    // A rate of zero or below would play nothing: it counts as not set.
    return ok && std::isfinite(number) && number > 0 ? std::optional(number) : std::nullopt;
}

// The app's object, for QML only: models are handed theirs.
QPointer<SpeechSettings> g_forQml;

} // namespace

SpeechSettings::SpeechSettings(AppSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    reload();
    // A key written elsewhere (another screen, a test, the settings sheet) is followed at once.
    connect(&m_settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == QLatin1String(kAutoListenKey) || key == QLatin1String(kPlaybackRateKey))
            reload();
    });
}

void SpeechSettings::shareWithQml(SpeechSettings *settings) { g_forQml = settings; }

SpeechSettings *SpeechSettings::create(QQmlEngine *, QJSEngine *)
{
    return settingsForQml<SpeechSettings>(g_forQml);
}

void SpeechSettings::reload()
{
    const bool autoListen = storedBool(m_settings.value(QString::fromLatin1(kAutoListenKey))).value_or(true);
    const double playbackRate = storedRate(m_settings.value(QString::fromLatin1(kPlaybackRateKey))).value_or(1.0);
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
    m_settings.setValue(QString::fromLatin1(kAutoListenKey), on);
    emit autoListenChanged();
}

void SpeechSettings::setPlaybackRate(double rate)
{
    if (rate == m_playbackRate)
        return;
    m_playbackRate = rate;
    m_settings.setValue(QString::fromLatin1(kPlaybackRateKey), rate);
    emit playbackRateChanged();
}

} // namespace quendal
