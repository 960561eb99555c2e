#pragma once
// QML's singleton of a settings object: the run's one, shared before any engine loads by the app,
// or by a test rig that loads views without the app over the test's own store. An engine makes
// none of its own, so no view reads a store nobody handed it.
#include <QJSEngine>
#include <QtGlobal>

namespace quendal {

template <class Settings> Settings *settingsForQml(Settings *shared)
{
    if (!shared)
        qFatal("QML asked for %s before one was shared with it", Settings::staticMetaObject.className());
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

} // namespace quendal
