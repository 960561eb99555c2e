/*
 * Counts feedback requests and signals each one, through a single object that is made on first use
 * and shared by C++ and QML.
 */
#include "app/shell/Haptics.h"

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
    // Otherwise the QML engine would own the object and delete it while C++ still uses it.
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

} // namespace quendal
