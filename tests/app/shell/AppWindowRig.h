#pragma once
// The application object over a temporary Application Support and the window the executable
// loads over it. Set the container's makers first, then call open().
#include <memory>

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/shell/QuendalApp.h"
#include "tests/app/shell/ContainerTestSupport.h"

namespace quendal::testing {

struct AppWindowRig {
    // Makes the application object and loads Main.qml; false when no window came up.
    bool open()
    {
        app = std::make_unique<QuendalApp>(container.makers, errors);
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.load(QUrl(QStringLiteral("qrc:/Quendal/shell/qml/Main.qml")));
        if (engine.rootObjects().size() != 1)
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        return window != nullptr;
    }

    KeepSettingsFile keep;
    TempAppEnvironment env;
    ContainerMakers container{env};
    ErrorCenter errors;
    std::unique_ptr<QuendalApp> app;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};

} // namespace quendal::testing
