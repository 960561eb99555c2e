#include "app/lessons/SilentMode.h"

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {

SilentMode::SilentMode(QObject *parent) : QObject(parent)
{
    reload();
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == QLatin1String(kKey))
            reload();
    });
}

void SilentMode::setOn(bool on)
{
    GlobalSettings::setValue(QLatin1String(kKey), on);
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
    const bool on = GlobalSettings::value(QLatin1String(kKey), false).toBool();
    if (on == m_on)
        return;
    m_on = on;
    emit changed();
}

} // namespace quendal
