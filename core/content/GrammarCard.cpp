/*
 * Derives what a screen needs from the flat card record: prompt, solution, choices and the right
 * choice. The kind selects which optional fields are read, and an absent text becomes an empty
 * string while an absent clip stays absent. The text and audio of a solution branch on the same
 * helpers, so both refer to the same sentence.
 */
#include "core/content/GrammarCard.h"

namespace quendal {

namespace {

std::string orEmpty(const std::optional<std::string> &s) { return s.value_or(std::string()); }

// A truefalse card without "correct" counts as a correct sentence.
bool isWrongSentence(const GrammarCard &c) { return c.correct.has_value() && !*c.correct; }

// A compare card picks `a` unless its answer says otherwise.
bool picksA(const GrammarCard &c) { return !c.answer.has_value() || *c.answer == 0; }

} // namespace

std::string GrammarCard::promptText() const
{
    // Presence decides, not content: a situation that is present but empty still hides the text.
    if (situation)
        return *situation;
    return orEmpty(text);
}

std::optional<std::string> GrammarCard::promptAudio() const
{
    // Chosen independently of promptText, so a card with a situation but no clip for it falls back
    // to audio.
    if (audioSituation)
        return audioSituation;
    return audio;
}

std::string GrammarCard::solutionText() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::order: return orEmpty(text);
    case GrammarCardKind::ending:
    case GrammarCardKind::choose: return orEmpty(full);
    case GrammarCardKind::pronoun: return orEmpty(after);
    case GrammarCardKind::truefalse: return isWrongSentence(*this) ? orEmpty(fix) : orEmpty(text);
    case GrammarCardKind::compare: return picksA(*this) ? orEmpty(a) : orEmpty(b);
    }
    return {};
}

std::optional<std::string> GrammarCard::solutionAudio() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::ending:
    case GrammarCardKind::choose:
    case GrammarCardKind::order: return audio;
    case GrammarCardKind::pronoun: return audioAfter;
    case GrammarCardKind::truefalse: return isWrongSentence(*this) ? audioFix : audio;
    case GrammarCardKind::compare: return picksA(*this) ? audioA : audioB;
    }
    return std::nullopt;
}

std::vector<std::string> GrammarCard::choices() const
{
    switch (type) {
    case GrammarCardKind::case_:
    case GrammarCardKind::ending:
    case GrammarCardKind::pronoun:
    case GrammarCardKind::choose: return options.value_or(std::vector<std::string>{});
    case GrammarCardKind::order: return {};
    // The order is tied to correctIndex, which gives 0 for a correct sentence and 1 for a wrong
    // one.
    case GrammarCardKind::truefalse: return {"Richtig", "Falsch"};
    case GrammarCardKind::compare: return {orEmpty(a), orEmpty(b)};
    }
    return {};
}

std::int64_t GrammarCard::correctIndex() const
{
    // A truefalse card takes its index from correct and ignores answer; for the other kinds a
    // missing answer means the first choice.
    if (type == GrammarCardKind::truefalse)
        return isWrongSentence(*this) ? 1 : 0;
    return answer.value_or(0);
}

std::optional<std::size_t> GrammarCard::rightChoice() const
{
    const std::int64_t index = correctIndex();
    // The negative test comes first because the cast would turn −1 into a huge number. With 3
    // options an answer of 3 gives none, and an order card gives none whatever its answer, having
    // no choices.
    if (index < 0 || static_cast<std::uint64_t>(index) >= choices().size())
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

} // namespace quendal

