/*
 * Weakens the learner's verdicts where the reference recording did badly itself. apply pairs the
 * sounds by position, and the overloads of softened decide on one pair; the inputs stay unchanged.
 */
#include "core/road/ReferenceSelfTest.h"

namespace quendal::ReferenceSelfTest {

using PhonemeScoring::Verdict;

Softened softened(Verdict learner, bool checkable, Verdict reference)
{
    switch (reference) {
    case Verdict::fine:
        break;
    case Verdict::uncertain:
        if (learner == Verdict::flagged)
            return {Verdict::uncertain, true};
        break;
    case Verdict::flagged:
        // A fine verdict turns uncertain too: where the model fails the reference, its praise
        // counts as little as its blame.
        return {Verdict::uncertain, false};
    }
    return {learner, checkable};
}

TakePhone softened(const TakePhone &learner, const TakePhone &reference)
{
    // Starting from a copy keeps the learner's other fields.
    TakePhone out = learner;
    const Softened s = softened(learner.verdict, learner.checkable, reference.verdict);
    out.verdict = s.verdict;
    out.checkable = s.checkable;
    return out;
}

std::optional<std::vector<TakeWord>> apply(const std::vector<TakeWord> &learner, const std::vector<TakePhone> &reference)
{
    // The order matters: front needs a non-empty list, and the size needs a word that holds
    // sounds.
    if (learner.empty() || !learner.front() || learner.front()->size() != reference.size())
        return std::nullopt;
    std::vector<TakeWord> out;
    out.reserve(learner.size());
    for (const TakeWord &word : learner) {
        // Sounds pair by index, so against a reference of 4 sounds a word with 3 is passed on
        // untouched.
        if (!word || word->size() != reference.size()) {
            out.push_back(word);
            continue;
        }
        std::vector<TakePhone> phones;
        phones.reserve(word->size());
        for (std::size_t i = 0; i < word->size(); ++i)
            phones.push_back(softened((*word)[i], reference[i]));
        out.emplace_back(std::move(phones));
    }
    return out;
}

} // namespace quendal::ReferenceSelfTest
