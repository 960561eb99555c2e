/*
 * Works out the colour scheme from the chosen appearance and the desktop palette. Both sources
 * lead to update(), which signals only when the resulting scheme differs.
 */
#include "app/ui/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QPointer>

#include "app/foundation/settings/SettingsForQml.h"

namespace quendal {
namespace {

// A QPointer clears itself when the theme is destroyed, so instance() then gives null.
QPointer<Theme> g_forQml;

} // namespace

Theme::Theme(ShellSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_light(new ThemePalette(ColorScheme::light, this))
    , m_dark(new ThemePalette(ColorScheme::dark, this))
{
    if (qApp)
        qApp->installEventFilter(this);
    connect(&m_settings, &ShellSettings::appearanceChanged, this, &Theme::update);
    update();
}

void Theme::shareWithQml(Theme *theme) { g_forQml = theme; }

Theme *Theme::instance() { return g_forQml; }

Theme *Theme::create(QQmlEngine *, QJSEngine *) { return settingsForQml<Theme>(g_forQml); }

bool Theme::systemPaletteIsDark()
{
    if (!qGuiApp)
        return false;
    // Lightness runs from 0 to 255: a window colour of 127 counts as dark, 128 as light.
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application sees the events of other objects too, hence the test of
    // `watched`. The event is passed on, not consumed.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Theme::update()
{
    ColorScheme scheme = ColorScheme::light;
    switch (m_settings.appearance()) {
    case Appearance::light:
        break;
    case Appearance::dark:
        scheme = ColorScheme::dark;
        break;
    case Appearance::system:
        scheme = systemPaletteIsDark() ? ColorScheme::dark : ColorScheme::light;
        break;
    }
    // With a fixed appearance a desktop palette change ends here, as the scheme is the same.
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit colorsChanged();
}

} // namespace quendal
