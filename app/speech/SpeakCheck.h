#pragma once
// The speaking check of the screens that have the learner say one word at a time (the lesson
// steps, the exercises' dialogs, the race stations): a speaking turn with the standard
// settings, the standard quality gate before the model's assessment. The views and the dock
// know it by this name.
#include <QtQml/qqmlregistration.h>

#include "app/speech/turn/SpeakingTurn.h"

namespace quendal {

class SpeakCheck : public quendal::SpeakingTurn { // qualified: moc records the base by the name written here
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screens' models make their speaking checks.")

public:
    explicit SpeakCheck(Services services, QObject *parent = nullptr)
        : SpeakingTurn(SpeakingTurnSettings::standard(), std::move(services), parent)
    {
    }
};

} // namespace quendal
