#pragma once
// What the road's play screen shows, as enums the views compare: the panel's content, the colour
// of the prompt line and the buttons that end the summary. Capitalised: QML reads enum values
// only so (RoadPlay.Gate).
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quendal {

class RoadPlay : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("RoadPlay holds the road play screen's enums only.")

public:
    // What the panel holds.
    enum class Content { None, MicRefused, Starting, Waiting, Gate, Summary };
    Q_ENUM(Content)
    // The colour a prompt is drawn in: the prompt's violet, white at 95, 85 or 80 %, green or orange.
    enum class Tone { Prompt, White95, White85, White80, Green, Orange };
    Q_ENUM(Tone)
    // Which buttons end the summary: "Continue" back to the lesson, "Keep going" on the next
    // review road, or "Again".
    enum class FinishSet { Continue, KeepGoing, Again };
    Q_ENUM(FinishSet)
};

} // namespace quendal
