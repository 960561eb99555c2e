#pragma once
// Makes the app's road settings the QML singleton "RoadSettings" of the module Quendal.
#include <QtQml/qqml.h>

#include "app/road/session/screens/RoadSettings.h"

namespace quendal {

// QML's singleton RoadSettings is the object handed to RoadSettings::shareWithQml() before an
// engine first asks for it; the engine does not own that one. Asked when none was handed (or it
// has gone), an engine gets one of its own over the same settings file.
struct RoadSettingsForeign {
    Q_GADGET
    QML_FOREIGN(RoadSettings)
    QML_NAMED_ELEMENT(RoadSettings)
    QML_SINGLETON

public:
    static RoadSettings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
};

} // namespace quendal
