#pragma once
// Which German article the learner said before a noun: the take is scored once per
// candidate article (article phones followed by the noun's), and an article wins only when
// its own sounds fit clearly better than every other's.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/scoring/PhonemeScoring.h"
#include "core/vocabulary/Levels.h"

namespace quendal::ArticleChoice {

inline constexpr double kDefaultMargin = 0.8;

// Mean GOP of the first `count` phones of `phones` (all when there are fewer), aligned in
// the context of the whole list. None when the selection is empty, `count` is negative or
// any selected phone has no GOP.
std::optional<double> meanGOP(const PhonemeScoring::Logits &logits, const std::vector<std::string> &phones, int count,
                              const PhonemeScoring::ClassMap &classMap);

// The best-scoring article when it leads the runner-up by at least `margin`; the only one
// when just one could be scored; otherwise none. A score that is not a number counts as
// not scored.
std::optional<Article> decide(const std::map<Article, double> &scores, double margin = kDefaultMargin);

} // namespace quendal::ArticleChoice
