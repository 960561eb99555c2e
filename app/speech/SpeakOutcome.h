#pragma once
// What one spoken attempt at a word gives its caller, and the rules that turn the assessor's
// word results into it: the spoken article's phones dropped, the heard article told apart by
// its sounds, and the incomplete rule. Pure; runs on the model worker with the assessment.
#include <optional>
#include <string>
#include <vector>

#include "app/speech/PronunciationAssessor.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct SpeakOutcome {
    // The word's phones with verdicts and times; a spoken article's are not among them.
    std::vector<PronunciationAssessor::PhoneResult> phones;
    // The article the learner said, when one was expected and could be told apart.
    std::optional<Article> heardArticle;
    // Many phones flagged: at least 2, and at least half of them.
    bool incomplete = false;
    // Of a text of several words: the index in `phones` where each word's phones begin.
    std::vector<std::size_t> wordStarts;
    // The word results of the text, the spoken article's left out: what a screen that judges
    // word by word (the sound road) hands on. Empty for a take that was only heard.
    std::vector<PronunciationAssessor::WordResult> words;

    // A checkable phone is flagged (unlike `incomplete`, which counts every phone).
    bool flagged() const;
    // The checkable phones flagged.
    std::size_t flaggedCount() const;

    bool operator==(const SpeakOutcome &) const = default;
};

namespace SpeakOutcomeRules {

// An article counts as heard when its sounds fit this much better (mean GOP) than the next.
inline constexpr double kArticleMargin = 1.0;

// What the assessor scores: the word, or the article, a blank and the word.
std::string assessmentText(const std::string &word, std::optional<Article> article);

// At least 2 flagged phones, and flagged / max(count, 1) at least 0.5.
bool isIncomplete(const std::vector<PronunciationAssessor::PhoneResult> &phones);

// The outcome of an assessment of assessmentText(word, article).
SpeakOutcome outcome(const PronunciationAssessor::Assessment &assessment, const std::string &word,
                     std::optional<Article> article, const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap);

} // namespace SpeakOutcomeRules
} // namespace quendal
