#include "app/ui/Theme.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>

namespace quendal {

Theme::Theme()
    : m_light(new ThemePalette(ColorScheme::light, this))
    , m_dark(new ThemePalette(ColorScheme::dark, this))
{
    if (qApp)
        qApp->installEventFilter(this);
    connect(ShellSettings::instance(), &ShellSettings::appearanceChanged, this, &Theme::update);
    update();
}

Theme *Theme::instance()
{
    static Theme *theme = new Theme;
    return theme;
}

Theme *Theme::create(QQmlEngine *, QJSEngine *)
{
    Theme *theme = instance();
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

bool Theme::systemPaletteIsDark()
{
    if (!qGuiApp)
        return false;
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Window).lightness() < 128;
}

bool Theme::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void Theme::update()
{
    ColorScheme scheme = ColorScheme::light;
    switch (ShellSettings::instance()->appearance()) {
    case Appearance::light:
        break;
    case Appearance::dark:
        scheme = ColorScheme::dark;
        break;
    case Appearance::system:
        scheme = systemPaletteIsDark() ? ColorScheme::dark : ColorScheme::light;
        break;
    }
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    emit colorsChanged();
}

} // namespace quendal
