/*
 * Moves a receiver from one settings store to another, cutting the old connection before making
 * the new one.
 */
#include "app/foundation/settings/SettingsFollow.h"

namespace quendal {

bool followSettings(QObject &receiver, QPointer<AppSettings> &held, AppSettings *store,
                    std::function<bool(const QString &key)> matters, std::function<void()> changed)
{
    if (store == held)
        return false;
    // Drops every connection from the old store to the receiver, including those made elsewhere.
    if (held)
        QObject::disconnect(held, nullptr, &receiver, nullptr);
    held = store;
    // A null store just ends the following.
    if (store)
        QObject::connect(store, &AppSettings::changed, &receiver,
                         [matters = std::move(matters), changed = std::move(changed)](const QString &key) {
                             if (key.isEmpty() || matters(key))
                                 changed();
                         });
    // `changed` has not run for the switch itself; true tells the caller that the values may
    // differ.
    return true;
}

} // namespace quendal
