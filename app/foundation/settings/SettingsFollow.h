#pragma once
// A model that QML hands a settings store follows the keys it shows: on a new store it drops the
// old one's signal and hears the new one's.
#include <functional>

#include <QPointer>
#include <QString>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

// Points `held` at `store` and runs `changed` on writes of a key `matters` accepts (and of an
// empty key: every key may read differently now). False when `store` is the one already held.
bool followSettings(QObject &receiver, QPointer<AppSettings> &held, AppSettings *store,
                    std::function<bool(const QString &key)> matters, std::function<void()> changed);

} // namespace quendal
