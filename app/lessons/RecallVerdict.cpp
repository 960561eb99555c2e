/*
 * Sorts a take into one of four cases and words it for the learner: decide() returns at the first
 * rule that matches and stores the heard article or flag count that line() later puts into its
 * text.
 */
#include "app/lessons/RecallVerdict.h"

#include "app/lessons/LessonStep.h"
#include "app/speech/views/AssessmentHints.h"

namespace quendal {

RecallVerdict RecallVerdict::decide(const SpeakOutcome &outcome, std::optional<Article> expected)
{
    if (outcome.incomplete)
        return {Case::otherWord, std::nullopt};
    // Both articles must be known to differ, so a word without an article goes on to the sound
    // check. A wrong article returns before that check, and flagged sounds then go unmentioned.
    if (expected && outcome.heardArticle && outcome.heardArticle != expected)
        return {Case::wrongArticle, outcome.heardArticle};
    if (outcome.flagged())
        return {Case::rightFlagged, std::nullopt, outcome.flaggedCount()};
    return {Case::right, std::nullopt};
}

QString RecallVerdict::line(std::optional<Article> expected, const QString &spelling) const
{
    switch (kind) {
    case Case::right:
        return QStringLiteral("Right, and it sounded clear!");
    case Case::rightFlagged:
        return QStringLiteral("Right! ") + soundsStoodOut(flagged) + QLatin1Char('.');
    case Case::otherWord:
        return QStringLiteral("Here is the word. Listen and say it next time.");
    case Case::wrongArticle:
        return QStringLiteral("It is “") + LessonStep::articleName(expected) + QLatin1Char(' ') + spelling
            + QStringLiteral("”, not “") + LessonStep::articleName(heard) + QStringLiteral("”.");
    }
    return {};
}

} // namespace quendal
