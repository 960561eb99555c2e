/*
 * Derives a gate's sign and barrier from the scene state, keeping nothing between calls. The role
 * from gateRole steers the rest: gateRevealed decides whether the answer may show, and gateSignKey
 * feeds that result into the texts and into gateBadge. The barrier depends on the time as well.
 */
#include "core/road/GateSign.h"

#include <algorithm>

namespace quendal {

GateRole gateRole(int gate, int currentIndex)
{
    if (gate > currentIndex)
        return GateRole::ahead;
    return gate < currentIndex ? GateRole::passed : GateRole::current;
}

bool gateRevealed(GateRole role, const RoadSceneState &s)
{
    switch (role) {
    case GateRole::ahead: return false;
    case GateRole::passed: return true;
    // The phase is enough by itself: a passed or finished gate shows its answer even if the
    // revealed flag is not set.
    case GateRole::current: return s.revealed || s.phase == RoadPhase::passed || s.phase == RoadPhase::finished;
    }
    return false;
}

std::optional<SignBadge> gateBadge(GateRole role, const RoadSceneState &s, RoadGateMode mode, bool revealed)
{
    if (role == GateRole::ahead)
        return std::nullopt;
    if (role == GateRole::passed)
        return SignBadge::open;
    switch (s.phase) {
    case RoadPhase::announcing:
        return mode == RoadGateMode::repeatAfter || revealed ? SignBadge::speaking : SignBadge::question;
    case RoadPhase::armed: return SignBadge::mic;
    case RoadPhase::listening: return s.heardSpeech ? SignBadge::hearing : SignBadge::mic;
    case RoadPhase::assessing: return SignBadge::thinking;
    case RoadPhase::passed: return s.passedBySkip ? SignBadge::skipped : SignBadge::open;
    case RoadPhase::blocked:
    case RoadPhase::decide: return SignBadge::closed;
    case RoadPhase::note: return SignBadge::ear;
    default: return std::nullopt;
    }
}

SignKey gateSignKey(int gate, GateRole role, const RoadSceneState &s)
{
    // Cards and modes may be shorter than the words; a gate beyond them has no card and counts as
    // repeatAfter.
    const auto at = [gate](const auto &list) { return gate >= 0 && std::size_t(gate) < list.size(); };
    // A gate outside the list takes the nearest word: with 5 words, gate 7 shows the word at index
    // 4.
    const std::string word =
        s.words.empty() ? std::string() : s.words[std::size_t(std::clamp(gate, 0, int(s.words.size()) - 1))];
    const RoadGateCard *card = at(s.cards) ? &s.cards[std::size_t(gate)] : nullptr;
    const RoadGateMode mode = at(s.modes) ? s.modes[std::size_t(gate)] : RoadGateMode::repeatAfter;
    const bool revealed = gateRevealed(role, s);
    using Display = RoadSceneState::TranslationDisplay;
    const bool showTranslation = s.translationDisplay == Display::always ||
                                 (s.translationDisplay == Display::afterAnswer && revealed);

    SignKey key;
    // Without a translation there is nothing to ask with, so a recall sign falls back to the word.
    if (mode == RoadGateMode::recall && card && card->translation && !revealed) {
        key.main = *card->translation;
        key.mainIsTranslation = true;
    } else {
        key.main = word;
        if (card)
            key.article = card->article;
        key.articleHidden = mode == RoadGateMode::article && !revealed;
        if (card && showTranslation)
            key.sub = card->translation;
    }
    key.rightToLeft = card && card->rightToLeft;
    key.badge = gateBadge(role, s, mode, revealed);
    return key;
}

double barrierAngle(GateRole role, const RoadSceneState &s, double t)
{
    if (role == GateRole::passed)
        return 80;
    if (role == GateRole::ahead || !s.openedAt)
        return 0;
    // Before the opening (a clock set back) the barrier stays down.
    const double b = std::clamp((t - *s.openedAt) / 0.6, 0.0, 1.0) - 1;
    // An ease-out with overshoot, b running from -1 to 0. At the start 1 - 2.70158 + 1.70158 gives
    // 0; halfway b = -0.5 gives about 1.088, so 87 degrees; the end is exactly 80.
    return 80 * (1 + 2.70158 * b * b * b + 1.70158 * b * b);
}

} // namespace quendal
