/*
 * Mirrors one boolean setting into m_on: a switch made here and a change reported by the store
 * both end in reload(), the one place that assigns m_on and emits changed().
 */
#include "app/lessons/SilentMode.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsFollow.h"

namespace quendal {

SilentMode::SilentMode(QObject *parent) : QObject(parent) {}

void SilentMode::setSettings(AppSettings *settings)
{
    if (!followSettings(*this, m_settings, settings, [](const QString &key) { return key == QLatin1String(kKey); },
                        [this] { reload(); }))
        return;
    emit settingsChanged();
    reload();
}

QObject *SilentMode::settingsObject() const { return m_settings; }

// An object of another type casts to null and is handled as having no settings.
void SilentMode::setSettingsObject(QObject *o) { setSettings(qobject_cast<AppSettings *>(o)); }

void SilentMode::setOn(bool on)
{
    if (m_settings)
        m_settings->setValue(QLatin1String(kKey), on);
    // Without a store nothing was written and reload() reads false, so the switch stays off.
    reload();
}

QString SilentMode::symbol() const { return m_on ? QStringLiteral("mic.slash.fill") : QStringLiteral("mic.fill"); }

QString SilentMode::accessibleLabel() const
{
    return m_on ? QStringLiteral("Silent mode on") : QStringLiteral("Silent mode off");
}

void SilentMode::reload()
{
    // Read back from the settings file, a written true is the text "true".
    const bool on = m_settings && m_settings->value(QLatin1String(kKey), false).toBool();
    // Several reloads may follow one write; only the one that finds a new value emits.
    if (on == m_on)
        return;
    m_on = on;
    emit changed();
}

} // namespace quendal
