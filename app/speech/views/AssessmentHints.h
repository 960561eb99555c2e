#pragma once
// What the assessment result view says about a take: the overall verdict, the headline for it,
// and one hint per sound that needs attention, every flagged sound first, then at most two
// uncertain sounds per word.
#include <optional>
#include <vector>

#include <QString>

#include "app/speech/PronunciationAssessor.h"

namespace quendal {

using WordResults = std::vector<PronunciationAssessor::WordResult>;

// Fine for no words; flagged when any word is; uncertain when every word is; fine otherwise
// (one fine word among uncertain ones is enough).
PhonemeScoring::Verdict overallVerdict(const WordResults &results);

struct ResultHint {
    // The word's id, "-f" or "-u", and the sound's index among the word's phones.
    QString id;
    // The word's text; none when the take has a single word.
    std::optional<QString> word;
    // Localised, placeholders filled.
    QString text;
    bool flagged = false;

    bool operator==(const ResultHint &) const = default;
};

// The hints of a take with phone labels in a learning language ("de", "en", "fa").
std::vector<ResultHint> resultHints(const WordResults &results, const QString &language);

// The checkable flagged sounds of a take.
std::size_t flaggedSounds(const WordResults &results);
// "One sound stood out", "Two sounds stood out", …: localised, for at least one sound.
QString soundsStoodOut(std::size_t count);

// Localised texts of a verdict; a flagged one names how many sounds stood out.
QString headlineTitle(PhonemeScoring::Verdict verdict, std::size_t flagged = 1);
QString headlineDetail(PhonemeScoring::Verdict verdict, std::size_t flagged = 1);
// "fine", "not clear yet", "needs attention": a word chip's accessibility value.
QString chipValue(PhonemeScoring::Verdict verdict);
// The symbol of a verdict in headline and chips.
QString verdictSymbol(PhonemeScoring::Verdict verdict);

} // namespace quendal
