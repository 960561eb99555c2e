#pragma once
// Makes the app's speech settings the QML singleton "SpeechSettings" of the module Quendal.
#include <QtQml/qqml.h>

#include "app/speech/SpeechSettings.h"

namespace quendal {

// QML's singleton SpeechSettings is the object handed to SpeechSettings::shareWithQml() before
// an engine first asks for it; the engine does not own that one. Asked when none was handed (or
// it has gone), an engine gets one of its own over the same settings file.
struct SpeechSettingsForeign {
    Q_GADGET
    QML_FOREIGN(SpeechSettings)
    QML_NAMED_ELEMENT(SpeechSettings)
    QML_SINGLETON

public:
    static SpeechSettings *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
};

} // namespace quendal
