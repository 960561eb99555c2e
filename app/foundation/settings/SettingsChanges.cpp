#include "app/foundation/settings/SettingsChanges.h"

#include <QCoreApplication>
#include <QThread>

namespace quendal {

SettingsChanges *SettingsChanges::instance()
{
    static SettingsChanges *changes = [] {
        auto *made = new SettingsChanges;
        // Made on whichever thread first writes a setting; its receivers belong to the main thread.
        if (QCoreApplication *app = QCoreApplication::instance(); app && made->thread() != app->thread())
            made->moveToThread(app->thread());
        return made;
    }();
    return changes;
}

void SettingsChanges::notify(const QString &key) { emit instance()->changed(key); }

} // namespace quendal
