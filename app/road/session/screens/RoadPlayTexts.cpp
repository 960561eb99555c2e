/*
 * Turns the state of a road into what the play screen shows: enum values, localised texts, symbols
 * and tones. The functions keep no state between calls, so the view can ask again after each
 * change and no order of calls matters. Phase and gate mode choose the prompt, with gatePrompt()
 * giving the question that prompt() repeats while the learner is to speak. The other functions
 * cover the gate count, the tempo button, the button labels, the summary's lines and the layout.
 */
#include "app/road/session/screens/RoadPlayTexts.h"

#include <algorithm>

#include <QStringList>

#include "app/speech/views/ViewText.h"
#include "core/road/RoadSessionRules.h"

namespace quendal::roadplay {

using viewtext::localized;

// The microphone refusal counts only in idle and waiting; once the road runs, micDenied changes
// nothing. showSummary matters only when finished, so the panel stays empty between the finish and
// the reveal. A phase not named here shows the gate, so a new phase that needs other content must
// get its own case.
Content content(RoadPhase phase, bool micDenied, bool showSummary)
{
    switch (phase) {
    case RoadPhase::idle:
        return micDenied ? Content::MicRefused : Content::Starting;
    case RoadPhase::waiting:
        return micDenied ? Content::MicRefused : Content::Waiting;
    case RoadPhase::finished:
        return showSummary ? Content::Summary : Content::None;
    default:
        return Content::Gate;
    }
}

QString gatePrompt(RoadGateMode mode, const QString &languageName)
{
    switch (mode) {
    case RoadGateMode::repeatAfter:
        return localized("Your turn!");
    case RoadGateMode::recall:
        return viewtext::filled(localized("Say it in %@!"), {languageName});
    case RoadGateMode::article:
        return localized("Say it with the article!");
    }
    // Reached only by a mode outside the three cases; the text is then empty.
    return {};
}

// The gate's question is worked out once, because armed, listening and assessing all show it and
// differ only in the symbol. While announcing, the mode picks a different text: recall first asks
// what the word is, and gatePrompt() later tells the learner to say it.
Label prompt(const PromptState &s)
{
    const QString asked = gatePrompt(s.mode, s.languageName);
    switch (s.phase) {
    case RoadPhase::driving:
        return {localized("On we go…"), QStringLiteral("car.side.fill"), Tone::White85};
    case RoadPhase::announcing:
        switch (s.mode) {
        case RoadGateMode::repeatAfter:
            return {localized("Listen…"), QStringLiteral("speaker.wave.2.fill"), Tone::White95};
        case RoadGateMode::recall:
            return {viewtext::filled(localized("What is it in %@?"), {s.languageName}),
                    QStringLiteral("questionmark.bubble.fill"), Tone::Prompt};
        case RoadGateMode::article:
            return {localized("Which article?"), QStringLiteral("questionmark.bubble.fill"), Tone::Prompt};
        }
        // A mode without a case of its own falls through to the neutral circle at the end.
        break;
    case RoadPhase::armed:
        return {asked, s.autoListen ? QStringLiteral("mic.fill") : QStringLiteral("mic"), Tone::Prompt};
    case RoadPhase::listening:
    case RoadPhase::assessing:
        return {asked, s.heardSpeech ? QStringLiteral("waveform") : QStringLiteral("mic.fill"), Tone::Prompt};
    case RoadPhase::passed:
        // A skipped gate also arrives as passed, so the flag must be checked first; otherwise a
        // skip would be praised as well said.
        if (s.passedBySkip)
            return {localized("On we go…"), QStringLiteral("bookmark.fill"), Tone::White85};
        return {localized("Gate open. Well said."), QStringLiteral("checkmark"), Tone::Green};
    case RoadPhase::blocked:
    case RoadPhase::decide:
        return {localized("Not yet."), QStringLiteral("exclamationmark"), Tone::Orange};
    case RoadPhase::note:
        return {localized("Your turn!"), QStringLiteral("ear"), Tone::Prompt};
    case RoadPhase::drill:
        return {localized("Listen to the syllable…"), QStringLiteral("speaker.wave.2.fill"), Tone::White95};
    case RoadPhase::paused:
        return {localized("Paused"), QStringLiteral("pause.fill"), Tone::White85};
    case RoadPhase::idle:
    case RoadPhase::waiting:
    case RoadPhase::finished:
        break;
    }
    return {QString(), QStringLiteral("circle"), Tone::White80};
}

// An armed gate counts only when it listens by itself; with hold-to-speak the badge stays still
// until listening starts.
bool badgeActive(RoadPhase phase, bool autoListen)
{
    return phase == RoadPhase::listening || phase == RoadPhase::assessing || (phase == RoadPhase::armed && autoListen);
}

QString gateLine(int index, int gateCount)
{
    // The index counts from zero: index 1 of 8 gates shows 2, and index 8, past the last gate,
    // shows min(9, 8) = 8.
    const int shown = std::min(index + 1, gateCount);
    return localized("Gate %1 of %2").arg(shown).arg(gateCount);
}

QString zoneName(Zone::Kind zone)
{
    switch (zone) {
    case Zone::Kind::fields: return localized("Fields");
    case Zone::Kind::lake: return localized("Lake");
    case Zone::Kind::forest: return localized("Forest");
    case Zone::Kind::city: return localized("Town");
    case Zone::Kind::mountains: return localized("Mountains");
    case Zone::Kind::night: return localized("Night village");
    }
    return {};
}

QString tempoLabel(double rate)
{
    // The limits lie between the steps 0.5, 0.75 and 1, so the rate need not match a step exactly:
    // 0.7 reads as 0,75×.
    if (rate < 0.6)
        return QStringLiteral("0,5×");
    if (rate < 0.9)
        return QStringLiteral("0,75×");
    return QStringLiteral("1×");
}

double nextTempo(double rate)
{
    // Uses the same limits as tempoLabel(), so a tap moves on from the step the button shows: 0.7,
    // shown as 0,75×, goes to 0.5. Change the limits in both functions together.
    if (rate < 0.6)
        return 1.0;
    if (rate < 0.9)
        return 0.5;
    return 0.75;
}

bool canHearAgain(RoadPhase phase, bool drilling) { return !drilling && RoadSessionRules::canHearAgain(phase); }

bool showsSoundRow(RoadPhase phase, bool hasPhones) { return hasPhones && atPresentedGate(phase); }

std::optional<Label> comparison(std::optional<WordProgressStore::Trend> trend, RoadPhase phase)
{
    // Without a trend, or in any phase but passed and blocked, there is no line at all. A worse
    // take keeps the same tone as a better one; only text and symbol differ.
    if (!trend || (phase != RoadPhase::passed && phase != RoadPhase::blocked))
        return std::nullopt;
    const Tone tone = Tone::White85;
    switch (*trend) {
    case WordProgressStore::Trend::first:
        return Label{localized("First time with this word"), QStringLiteral("sparkles"), tone};
    case WordProgressStore::Trend::better:
        return Label{localized("Better than last time"), QStringLiteral("arrow.up.right"), tone};
    case WordProgressStore::Trend::same:
        return Label{localized("Same as last time"), QStringLiteral("equal"), tone};
    case WordProgressStore::Trend::worse:
        return Label{localized("Not as good as last time"), QStringLiteral("arrow.down.right"), tone};
    }
    return std::nullopt;
}

// With automatic listening on, holding has no effect on the hint.
QString holdHint(bool autoListen, bool holding)
{
    if (autoListen)
        return localized("Speak when the sign lights up");
    return holding ? localized("Release when done") : localized("Hold the microphone and speak");
}

// The empty braces give the tone its zero value, Tone::Prompt, the same as the default in Label.
// Reordering the Tone enum would change that.
Label moveOnLabel(int hearts)
{
    if (hearts > 0)
        return {localized("Move on (1 heart)"), QStringLiteral("heart.fill"), {}};
    return {localized("Mark and move on"), QStringLiteral("bookmark.fill"), {}};
}

Label skipLabel(int hearts)
{
    if (hearts > 0)
        return {localized("Skip (1 heart)"), QStringLiteral("heart.fill"), {}};
    return {localized("Mark and move on"), QStringLiteral("bookmark.fill"), {}};
}

// A waiting lesson wins over further reviews: with both set, the button is Continue.
FinishSet finishSet(bool lessonWaits, bool moreDue)
{
    if (lessonWaits)
        return FinishSet::Continue;
    return moreDue ? FinishSet::KeepGoing : FinishSet::Again;
}

QString countLine(int passed, int gates, int firstTry)
{
    // The translated pieces carry their own spaces and punctuation, so a translation must keep
    // them or the numbers run into the words. The order of the three numbers is fixed here for
    // every language.
    return QString::number(passed) + localized(" of ") + QString::number(gates) + localized(" gates opened, ")
        + QString::number(firstTry) + localized(" on the first try.");
}

QString savedForLater(const std::vector<RoadAttempt> &attempts)
{
    QStringList words;
    // Attempts are not merged by word: two failed attempts at the same word list it twice.
    for (const RoadAttempt &attempt : attempts)
        if (!attempt.passed)
            words.append(QString::fromStdString(attempt.word));
    if (words.isEmpty())
        return {};
    return localized("Saved for later: ") + words.join(QStringLiteral(", "));
}

// A streak of 0 or 1 gives an empty text.
QString bestStreakLine(int bestStreak)
{
    return bestStreak >= 2 ? localized("Best streak: ") + QString::number(bestStreak) : QString();
}

QString starsLabel(int stars) { return QString::number(stars) + localized(" of 3 stars"); }

// Exactly 1.15 is portrait: compared as 20 w > 23 h, which 1.15 in binary would get wrong.
bool landscape(double width, double height) { return 20 * width > 23 * height; }

// The floor keeps the inset steady while the panel is small: with a safe bottom of 34, a panel of
// 120 gives 34 + 176 + 10 = 220, and one of 300 gives 344.
double portraitBottomInset(double safeBottom, double panelHeight) { return safeBottom + std::max(panelHeight, 176.0) + 10; }

} // namespace quendal::roadplay
