#pragma once
// The play screen's decisions that depend only on the road's state: which content the panel
// shows, the prompt line, the labels of the buttons, the summary's lines and its finish buttons,
// the orientation and the scene's bottom inset. Texts are English keys, localised here.
#include <optional>
#include <vector>

#include <QString>

#include "app/foundation/stores/WordProgressStore.h"
#include "app/road/session/screens/RoadPlayStates.h"
#include "core/road/RoadLevel.h"
#include "core/road/Zone.h"

namespace quendal::roadplay {

using Content = RoadPlay::Content;
using Tone = RoadPlay::Tone;
using FinishSet = RoadPlay::FinishSet;

// The microphone refusal shows whenever the microphone is refused before the road runs, also
// while the road waits for the pronunciation check.
Content content(RoadPhase phase, bool micDenied, bool showSummary);

// A text with its symbol and the colour the view draws it in.
struct Label {
    QString text;
    QString symbol;
    Tone tone = Tone::Prompt;
    bool operator==(const Label &) const = default;
};

struct PromptState {
    RoadPhase phase = RoadPhase::idle;
    RoadGateMode mode = RoadGateMode::repeatAfter;
    bool autoListen = true;
    bool heardSpeech = false;
    bool passedBySkip = false;
    // The learning language's name in the interface language.
    QString languageName;
};
Label prompt(const PromptState &state);
// What the gate asks while it waits for the learner.
QString gatePrompt(RoadGateMode mode, const QString &languageName);
// The badge moves with the microphone level.
bool badgeActive(RoadPhase phase, bool autoListen);

// "Gate 2 of 8": the current gate stays the last one past the end.
QString gateLine(int index, int gateCount);
QString zoneName(Zone::Kind zone);

// The tempo button: "0,5×", "0,75×" or "1×"; a tap goes 1 → 0.75 → 0.5 → 1.
QString tempoLabel(double rate);
double nextTempo(double rate);

// The phases in which the hear-again button works (not during a drill).
bool canHearAgain(RoadPhase phase, bool drilling);
bool showsSoundRow(RoadPhase phase, bool hasPhones);
// How the take compares with the last attempt at this word; shown at an opened or blocked gate.
std::optional<Label> comparison(std::optional<WordProgressStore::Trend> trend, RoadPhase phase);
QString holdHint(bool autoListen, bool holding);

// "Move on (1 heart)" or, without hearts, "Mark and move on".
Label moveOnLabel(int hearts);
// "Skip (1 heart)" or, without hearts, "Mark and move on".
Label skipLabel(int hearts);

// Which buttons end the summary.
FinishSet finishSet(bool lessonWaits, bool moreDue);
// "7 of 8 gates opened, 5 on the first try."
QString countLine(int passed, int gates, int firstTry);
// "Saved for later: Haus, Baum": the gates not passed, in order; empty when all were.
QString savedForLater(const std::vector<RoadAttempt> &attempts);
QString bestStreakLine(int bestStreak);
QString starsLabel(int stars);

// Landscape when the width is more than 1.15 times the height.
bool landscape(double width, double height);
// The scene's bottom inset in portrait: the panel's height, at least 176, and 10 more.
double portraitBottomInset(double safeBottom, double panelHeight);

} // namespace quendal::roadplay
