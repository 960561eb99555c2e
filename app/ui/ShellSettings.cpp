/*
 * Caches two stored settings and keeps cache, store and QML bindings in step. A setter updates the
 * member, writes the store and signals; a write made elsewhere arrives through
 * AppSettings::changed and goes through reload(). Both paths signal only on a real difference.
 */
#include "app/ui/ShellSettings.h"

#include <QPointer>

#include "app/foundation/settings/AppSettings.h"
#include "app/foundation/settings/SettingsForQml.h"

namespace quendal {

namespace {
const QString kAppearanceKey = QStringLiteral("appearance");
const QString kAutoAdvanceKey = QStringLiteral("autoAdvance");
// The app's object, for QML only: the theme and the models are handed theirs.
QPointer<ShellSettings> g_forQml;
} // namespace

QString rawValue(Appearance appearance) { return QString::fromLatin1(enumText(appearance)); }

Appearance appearanceFromRaw(const QString &raw)
{
    return enumFromRaw<Appearance>(raw.toStdString()).value_or(Appearance::system);
}

ShellSettings::ShellSettings(AppSettings &settings, QObject *parent) : QObject(parent), m_settings(settings)
{
    // Fills the cache before anyone can connect to this object, so signals sent here reach no
    // listener.
    reload();
    // The settings sheet writes the keys directly; the cached values follow (an empty key: the
    // whole store was swapped).
    connect(&m_settings, &AppSettings::changed, this, [this](const QString &key) {
        if (key.isEmpty() || key == kAppearanceKey || key == kAutoAdvanceKey)
            reload();
    });
}

void ShellSettings::shareWithQml(ShellSettings *settings) { g_forQml = settings; }

ShellSettings *ShellSettings::create(QQmlEngine *, QJSEngine *) { return settingsForQml<ShellSettings>(g_forQml); }

void ShellSettings::reload()
{
    const Appearance appearance = appearanceFromRaw(m_settings.value(kAppearanceKey).toString());
    // An absent key gives an invalid QVariant, which toBool() would turn into false; checking
    // isValid() keeps the default of true apart from a stored false.
    const QVariant advance = m_settings.value(kAutoAdvanceKey);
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
    // The member is set before the store is written: should the write come back through the
    // connection made in the constructor, reload() finds no difference and the signal goes out
    // once.
    m_appearance = appearance;
    m_settings.setValue(kAppearanceKey, rawValue(appearance));
    emit appearanceChanged();
}

void ShellSettings::setAutoAdvance(bool on)
{
    if (on == m_autoAdvance)
        return;
    m_autoAdvance = on;
    m_settings.setValue(kAutoAdvanceKey, on);
    emit autoAdvanceChanged();
}

} // namespace quendal
