/*
 * Reduces an assessment of a spoken word, with or without an article before it, to the result the
 * caller gets. outcome() drops the article's word result, joins the phones of the remaining words
 * into one list and judges completeness on that list. The heard article comes from the
 * assessment's frame scores instead, by trying each article's phones in front of the word's.
 */
#include "app/speech/SpeakOutcome.h"

#include <algorithm>
#include <map>

#include "core/scoring/ArticleChoice.h"

namespace quendal {

using PhonemeScoring::Verdict;

bool SpeakOutcome::flagged() const { return flaggedCount() > 0; }

std::size_t SpeakOutcome::flaggedCount() const
{
    return std::size_t(std::count_if(phones.begin(), phones.end(),
                                     [](const auto &p) { return p.checkable && p.verdict == Verdict::flagged; }));
}

namespace SpeakOutcomeRules {

std::string assessmentText(const std::string &word, std::optional<Article> article)
{
    return article ? std::string(rawValue(*article)) + " " + word : word;
}

bool isIncomplete(const std::vector<PronunciationAssessor::PhoneResult> &phones)
{
    const auto flagged = std::count_if(phones.begin(), phones.end(), [](const auto &p) { return p.verdict == Verdict::flagged; });
    // A single flagged phone never makes a take incomplete, even when it is the word's only one.
    // Beyond that the share decides: 2 of 4 gives 0.5 and counts, 2 of 5 gives 0.4 and does not.
    if (flagged < 2)
        return false;
    return double(flagged) / double(std::max<std::size_t>(phones.size(), 1)) >= 0.5;
}

namespace {

// Which article the take's frames favour, scoring each article's phones in front of the word's.
std::optional<Article> heardArticle(const PhonemeScoring::Logits &logProbs, const std::string &word,
                                    const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap)
{
    const auto wordPhones = lexicon.phones(word);
    if (!wordPhones)
        return std::nullopt;
    std::map<Article, double> scores;
    for (Article article : kAllArticles) {
        const auto articlePhones = lexicon.phones(rawValue(article));
        // An article the lexicon does not know is left out of the comparison; the others are still
        // scored.
        if (!articlePhones)
            continue;
        std::vector<std::string> phones = *articlePhones;
        phones.insert(phones.end(), wordPhones->begin(), wordPhones->end());
        // The article's phone count tells the scorer where the article ends in the joined list. An
        // article without a score gets no entry in the map.
        if (const auto score = ArticleChoice::meanGOP(logProbs, phones, int(articlePhones->size()), classMap))
            scores[article] = *score;
    }
    return ArticleChoice::decide(scores, kArticleMargin);
}

} // namespace

SpeakOutcome outcome(const PronunciationAssessor::Assessment &assessment, const std::string &word,
                     std::optional<Article> article, const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap)
{
    auto words = assessment.words.begin();
    // The first word result belongs to the spoken article.
    if (article && words != assessment.words.end())
        ++words;
    SpeakOutcome out;
    // Copied before the loop below, which moves `words` to the end.
    out.words.assign(words, assessment.words.end());
    for (; words != assessment.words.end(); ++words)
        if (words->phones && !words->phones->empty()) {
            // Taken before the phones are appended: words of 3 and 2 phones start at 0 and 3. A
            // word without phones gets no entry, so an index into wordStarts need not match one
            // into out.words.
            out.wordStarts.push_back(out.phones.size());
            out.phones.insert(out.phones.end(), words->phones->begin(), words->phones->end());
        }
    if (article)
        out.heardArticle = heardArticle(assessment.logProbs, word, lexicon, classMap);
    out.incomplete = isIncomplete(out.phones);
    return out;
}

} // namespace SpeakOutcomeRules
} // namespace quendal
