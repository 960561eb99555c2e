#pragma once
// QML's singleton of a settings object: the run's one, shared by the app before any engine
// loads, or else (an engine without the app, as in a screen test) one the engine owns over the
// current settings file.
#include <QJSEngine>

#include "app/foundation/settings/AppSettings.h"

namespace quendal {

template <class Settings> Settings *settingsForQml(Settings *shared)
{
    if (!shared) {
        auto *store = new AppSettings(GlobalSettings::file());
        auto *own = new Settings(*store, nullptr);
        store->setParent(own);
        return own;
    }
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

} // namespace quendal
