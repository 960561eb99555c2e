#include "app/foundation/devices/Haptics.h"

#include <QJSEngine>

namespace quendal {

Haptics *Haptics::instance()
{
    static Haptics *haptics = new Haptics;
    return haptics;
}

Haptics *Haptics::create(QQmlEngine *, QJSEngine *)
{
    Haptics *haptics = instance();
    QJSEngine::setObjectOwnership(haptics, QJSEngine::CppOwnership);
    return haptics;
}

void Haptics::lightImpact()
{
    ++m_lightImpacts;
    emit lightImpactsChanged();
}

void Haptics::selectionChanged()
{
    ++m_selectionChanges;
    emit selectionChangesChanged();
}

void Haptics::notify(Notification kind)
{
    switch (kind) {
    case Notification::success: ++m_successNotifications; break;
    case Notification::warning: ++m_warningNotifications; break;
    case Notification::error: ++m_errorNotifications; break;
    }
    emit notificationsChanged();
}

} // namespace quendal
