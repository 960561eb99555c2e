/*
 * Reduces the sounds of a candidate article to one average score and picks a winner from such
 * averages, preferring no answer to a doubtful one.
 */
#include "core/scoring/ArticleChoice.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quendal::ArticleChoice {

std::optional<double> meanGOP(const PhonemeScoring::Logits &logits, const std::vector<std::string> &phones, int count,
                              const PhonemeScoring::ClassMap &classMap)
{
    // Must come before the cast below: a negative count turned into size_t would be huge and
    // select the whole list.
    if (count <= 0)
        return std::nullopt;
    const auto scores = PhonemeScoring::score(logits, phones, classMap);
    const std::size_t n = std::min(scores.size(), static_cast<std::size_t>(count));
    if (n == 0)
        return std::nullopt;
    double sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!scores[k].gop)
            return std::nullopt;
        sum += *scores[k].gop;
    }
    return sum / static_cast<double>(n);
}

std::optional<Article> decide(const std::map<Article, double> &scores, double margin)
{
    std::vector<std::pair<Article, double>> ranked;
    // NaN has to go before sorting, because it breaks the ordering std::stable_sort relies on.
    for (const auto &[article, score] : scores)
        if (!std::isnan(score))
            ranked.emplace_back(article, score);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (ranked.empty())
        return std::nullopt;
    if (ranked.size() == 1)
        return ranked[0].first;
    // With margin 0.8, -0.5 against -1.4 leads by 0.9 and wins; against -1.2 the lead is 0.7 and
    // nothing is chosen.
    if (ranked[0].second - ranked[1].second >= margin)
        return ranked[0].first;
    return std::nullopt;
}

} // namespace quendal::ArticleChoice
