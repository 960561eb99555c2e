#include "app/ui/ShellSettings.h"

#include <QJSEngine>
#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsChanges.h"

namespace quendal {

namespace {
const QString kAppearanceKey = QStringLiteral("appearance");
const QString kAutoAdvanceKey = QStringLiteral("autoAdvance");
} // namespace

QString rawValue(Appearance appearance) { return QString::fromLatin1(enumText(appearance)); }

Appearance appearanceFromRaw(const QString &raw)
{
    return enumFromRaw<Appearance>(raw.toStdString()).value_or(Appearance::system);
}

ShellSettings::ShellSettings()
{
    reload();
    // The settings sheet writes the keys directly; the cached values follow (an empty key: the
    // whole store was swapped).
    connect(SettingsChanges::instance(), &SettingsChanges::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == kAppearanceKey || key == kAutoAdvanceKey)
            reload();
    });
}

ShellSettings *ShellSettings::instance()
{
    static ShellSettings *settings = new ShellSettings;
    return settings;
}

ShellSettings *ShellSettings::create(QQmlEngine *, QJSEngine *)
{
    ShellSettings *settings = instance();
    QJSEngine::setObjectOwnership(settings, QJSEngine::CppOwnership);
    return settings;
}

void ShellSettings::reload()
{
    const Appearance appearance = appearanceFromRaw(GlobalSettings::value(kAppearanceKey).toString());
    const QVariant advance = GlobalSettings::value(kAutoAdvanceKey);
    const bool autoAdvance = advance.isValid() ? advance.toBool() : true;
    if (appearance != m_appearance) {
        m_appearance = appearance;
        emit appearanceChanged();
    }
    if (autoAdvance != m_autoAdvance) {
        m_autoAdvance = autoAdvance;
        emit autoAdvanceChanged();
    }
}

void ShellSettings::setAppearance(Appearance appearance)
{
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    GlobalSettings::setValue(kAppearanceKey, rawValue(appearance));
    emit appearanceChanged();
}

void ShellSettings::setAutoAdvance(bool on)
{
    if (on == m_autoAdvance)
        return;
    m_autoAdvance = on;
    GlobalSettings::setValue(kAutoAdvanceKey, on);
    emit autoAdvanceChanged();
}

} // namespace quendal
