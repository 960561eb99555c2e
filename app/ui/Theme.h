#pragma once
// The theme as QML sees it: the palette of the appearance in force, and both fixed palettes for views
// that force one appearance. The appearance comes from ShellSettings and the desktop palette; a change
// swaps `colors`, so every binding repaints in place.
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/ui/ShellSettings.h"
#include "app/ui/ThemePalette.h"

class QQmlEngine;
class QJSEngine;

namespace quendal {

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quendal::ThemePalette *colors READ colors NOTIFY colorsChanged)
    Q_PROPERTY(quendal::ThemePalette *lightColors READ lightColors CONSTANT)
    Q_PROPERTY(quendal::ThemePalette *darkColors READ darkColors CONSTANT)
    Q_PROPERTY(bool dark READ isDark NOTIFY colorsChanged)

public:
    // Follows `settings`, which must outlive it; made by the app once per run on the UI thread,
    // after the application object. No default: QML would make its own singleton with it.
    Theme(ShellSettings &settings, QObject *parent);

    // Makes `theme` QML's singleton "Theme" for the engines that ask for it from now on.
    static void shareWithQml(Theme *theme);
    // The theme shared with QML; null when none is.
    static Theme *instance();
    // QML's singleton: the object shared with it; the engine does not own that one.
    static Theme *create(QQmlEngine *, QJSEngine *);

    ThemePalette *colors() const { return isDark() ? m_dark : m_light; }
    ThemePalette *lightColors() const { return m_light; }
    ThemePalette *darkColors() const { return m_dark; }
    ColorScheme scheme() const { return m_scheme; }
    bool isDark() const { return m_scheme == ColorScheme::dark; }

    // Whether the desktop's palette is dark (window colour lightness below half). Qt offers no
    // colour-scheme query, so this is the best the platform can tell; a light palette means light.
    static bool systemPaletteIsDark();

signals:
    void colorsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    ShellSettings &m_settings;

    ThemePalette *m_light;
    ThemePalette *m_dark;
    ColorScheme m_scheme = ColorScheme::light;
};

} // namespace quendal
