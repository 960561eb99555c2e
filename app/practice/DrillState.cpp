/*
 * Turns a drill state into the status line's text, symbol and tone through one table, look, and
 * decides when a new try may begin. A refused take is the exception: its text in the table is
 * empty, and the quality verdict supplies the message. The table only marks its strings; they are
 * translated at each call, so they must stay literals in the "Drill" context.
 */
#include "app/practice/DrillState.h"

#include <QCoreApplication>

namespace quendal::DrillStates {

namespace {

struct Look {
    const char *text;
    const char *symbol;
    DrillTone tone;
};

Look look(DrillState state)
{
    // There is no default case, so a compiler can warn about a state without a look. The return
    // after the switch serves values outside the enum.
    switch (state) {
    case DrillState::preparing:
        return {QT_TRANSLATE_NOOP("Drill", "Preparing…"), "hourglass", DrillTone::secondary};
    case DrillState::playing:
        return {QT_TRANSLATE_NOOP("Drill", "Listen to the syllable…"), "speaker.wave.2.fill", DrillTone::secondary};
    case DrillState::listening:
        return {QT_TRANSLATE_NOOP("Drill", "Your turn: say the syllable."), "mic.fill", DrillTone::accent};
    case DrillState::assessing:
        return {QT_TRANSLATE_NOOP("Drill", "Checking…"), "ellipsis", DrillTone::secondary};
    case DrillState::failed:
        return {QT_TRANSLATE_NOOP("Drill", "The check could not run."), "exclamationmark.triangle", DrillTone::warning};
    case DrillState::poorTake:
        return {"", "exclamationmark.triangle", DrillTone::warning};
    case DrillState::passed:
        return {QT_TRANSLATE_NOOP("Drill", "Good. Now the whole word."), "checkmark.circle.fill", DrillTone::success};
    case DrillState::notYet:
        return {QT_TRANSLATE_NOOP("Drill", "Not yet. Once more."), "exclamationmark.circle.fill", DrillTone::warning};
    }
    return {"", "", DrillTone::secondary};
}

} // namespace

QString text(DrillState state, std::optional<RecordingQuality> quality)
{
    // A missing verdict is shown as noSpeech.
    if (state == DrillState::poorTake) {
        // The gate's messages are the catalogue's keys, as on the quality banner.
        const std::string message(quendal::message(quality.value_or(RecordingQuality::noSpeech)));
        return QCoreApplication::translate("RecordingQuality", message.c_str());
    }
    return QCoreApplication::translate("Drill", look(state).text);
}

QString symbol(DrillState state) { return QString::fromLatin1(look(state).symbol); }

DrillTone tone(DrillState state) { return look(state).tone; }

bool canTryAgain(DrillState state)
{
    // Preparing is not excluded: startTry moves the generation on, so the steps still pending from
    // the interrupted try drop out.
    return state != DrillState::playing && state != DrillState::listening && state != DrillState::assessing;
}

} // namespace quendal::DrillStates
