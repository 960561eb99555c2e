#pragma once
// The interface's own settings (appearance, automatic advance), kept in one place so their storage can move.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "core/json/RecordFields.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

class AppSettings;

// How the theme picks light or dark: follow the desktop, or a fixed choice.
enum class Appearance { system, light, dark };

// "system", "light", "dark".
template <>
inline constexpr EnumNames<Appearance, 3> enumNames<Appearance>{
    "appearance", {{{Appearance::system, "system"}, {Appearance::light, "light"}, {Appearance::dark, "dark"}}}};

QString rawValue(Appearance appearance);
// The three exact texts; anything else (absent, misspelt) is system.
Appearance appearanceFromRaw(const QString &raw);

// One per run, made by the app over its settings store; UI thread only. Values are read once,
// written through on every change, and read again when their keys are written elsewhere.
class ShellSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appearance READ appearanceText WRITE setAppearanceText NOTIFY appearanceChanged)
    Q_PROPERTY(bool autoAdvance READ autoAdvance WRITE setAutoAdvance NOTIFY autoAdvanceChanged)

public:
    // No default: QML would make its own singleton with it instead of asking create().
    ShellSettings(AppSettings &settings, QObject *parent);

    // Makes `settings` QML's singleton "ShellSettings" for the engines that ask for it from now on.
    static void shareWithQml(ShellSettings *settings);
    // QML's singleton: the object shared with it; the engine does not own that one.
    static ShellSettings *create(QQmlEngine *, QJSEngine *);

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance appearance);
    QString appearanceText() const { return rawValue(m_appearance); }
    void setAppearanceText(const QString &raw) { setAppearance(appearanceFromRaw(raw)); }

    // The setting "autoAdvance"; true when absent.
    bool autoAdvance() const { return m_autoAdvance; }
    void setAutoAdvance(bool on);

    // Reads the stored values again.
    void reload();

signals:
    void appearanceChanged();
    void autoAdvanceChanged();

private:
    AppSettings &m_settings;
    Appearance m_appearance = Appearance::system;
    bool m_autoAdvance = true;
};

} // namespace quendal
