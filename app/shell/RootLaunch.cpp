/*
 * Reduces the start keys to a tab and two flags in one pass over the settings, writing nothing
 * back.
 */
#include "app/shell/RootLaunch.h"

#include <QMetaType>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

RootLaunch RootLaunch::read(const AppSettings &store)
{
    const auto settings = store.open();
    RootLaunch launch;
    const QVariant tab = settings->value(QLatin1String(kTabKey));
    const QVariant word = settings->value(QLatin1String(kWordKey));
    // Only a value held as a QString counts as a tab name, and the start word is tested likewise.
    // A value of another type picks no tab, yet contains() below still finds its key and sets
    // startKeyFound.
    const std::optional<QString> tabName = tab.typeId() == QMetaType::QString ? std::optional(tab.toString()) : std::nullopt;
    launch.area = startArea(tabName, word.typeId() == QMetaType::QString);
    for (const char *key : {kTabKey, kRoadKey, kWordKey, kTopicKey})
        if (settings->contains(QLatin1String(key))) {
            launch.startKeyFound = true;
            break;
        }
    launch.forceWelcome = settings->value(QLatin1String(kWelcomeKey), false).toBool();
    return launch;
}

} // namespace quendal
