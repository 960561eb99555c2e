#include "app/foundation/devices/Haptics.h"

#include <QJSEngine>
#include <QPointer>

namespace quendal {
namespace {

// The app's object, for QML only: models are handed theirs.
QPointer<Haptics> g_forQml;

} // namespace

void Haptics::shareWithQml(Haptics *haptics) { g_forQml = haptics; }

Haptics *Haptics::create(QQmlEngine *, QJSEngine *)
{
    // Without the app's object the engine owns the one it gets.
    if (!g_forQml)
        return new DeviceHaptics(nullptr);
    QJSEngine::setObjectOwnership(g_forQml, QJSEngine::CppOwnership);
    return g_forQml;
}

} // namespace quendal
