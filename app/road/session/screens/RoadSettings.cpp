/*
 * Keeps the three road settings as members over the app's settings store, so that getters never
 * read the store. Changes come in two ways: a setter updates the member, writes the store and
 * signals, while a write made elsewhere arrives through AppSettings::changed and reload(). Both
 * compare with the member first, so a value that stays the same signals nothing.
 */
#include "app/road/session/screens/RoadSettings.h"

#include <QJSEngine>
#include <QPointer>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsForQml.h"

namespace quendal {
namespace {

// Written by the app as Booleans, read back from the file as "true"/"false".
bool storedFlag(const AppSettings &settings, const char *key, bool fallback)
{
    // A value may come as a real Boolean or as text. The text must match exactly: "1" or "True"
    // gives the fallback, as does a missing value.
    const QVariant value = settings.value(QString::fromLatin1(key));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

// The app's object, for QML only: the road is handed its own.
QPointer<RoadSettings> g_forQml;

} // namespace

// The store is held by reference and must outlive this object. An empty key in the change signal
// is taken as a change to any setting, so it reloads too.
RoadSettings::RoadSettings(AppSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    reload();
    connect(&m_settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == QLatin1String(kSoundsKey) || key == QLatin1String(kAmbienceKey)
            || key == QLatin1String(kTranslationKey))
            reload();
    });
}

void RoadSettings::shareWithQml(RoadSettings *settings) { g_forQml = settings; }

RoadSettings *RoadSettings::create(QQmlEngine *, QJSEngine *)
{
    return settingsForQml<RoadSettings>(g_forQml);
}

void RoadSettings::reload()
{
    const bool sounds = storedFlag(m_settings, kSoundsKey, true);
    const bool ambience = storedFlag(m_settings, kAmbienceKey, false);
    const QString translation = m_settings.string(QString::fromLatin1(kTranslationKey)).value_or(QStringLiteral("always"));
    // Members are updated one at a time, so a slot on soundsOnChanged can still see the old
    // ambience and translation.
    if (sounds != m_soundsOn) {
        m_soundsOn = sounds;
        emit soundsOnChanged();
    }
    if (ambience != m_ambienceOn) {
        m_ambienceOn = ambience;
        emit ambienceOnChanged();
    }
    if (translation != m_translation) {
        m_translation = translation;
        emit translationDisplayChanged();
    }
}

void RoadSettings::setSoundsOn(bool on)
{
    if (on == m_soundsOn)
        return;
    // The member is set before the write, so a reload() set off by that write finds it already
    // equal and does not signal a second time.
    m_soundsOn = on;
    m_settings.setValue(QString::fromLatin1(kSoundsKey), on);
    emit soundsOnChanged();
}

void RoadSettings::setAmbienceOn(bool on)
{
    if (on == m_ambienceOn)
        return;
    m_ambienceOn = on;
    m_settings.setValue(QString::fromLatin1(kAmbienceKey), on);
    emit ambienceOnChanged();
}

void RoadSettings::setTranslationDisplay(const QString &value)
{
    if (value == m_translation)
        return;
    m_translation = value;
    m_settings.setValue(QString::fromLatin1(kTranslationKey), value);
    emit translationDisplayChanged();
}

} // namespace quendal
