#pragma once
// The words a decoder may recognise: each with its phone-class spelling and its prior.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"

namespace quendal::transcription {

struct DecoderWord {
    std::string text;        // as it is shown
    std::vector<int> phones; // class indices in spoken order
    double logPrior = 0;     // natural log of the word's unigram probability
    bool operator==(const DecoderWord &) const = default;
};

struct DecoderVocabulary {
    std::vector<DecoderWord> words;

    // Every lexicon word whose classes the map knows. Priors follow a Zipf law over the
    // frequency ranks (lookup key → rank, smaller is more frequent); a word without a rank
    // counts as one past the largest rank. `display` gives a word's shown spelling by key
    // (the key itself where absent).
    static DecoderVocabulary open(const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap,
                                  const std::map<std::string, int> &ranks,
                                  const std::map<std::string, std::string> &display = {});

    // Only the given words, equally likely: the code words of a spelling alphabet. A word the
    // lexicon lacks or whose classes the map does not know is left out.
    static DecoderVocabulary closed(const std::vector<std::string> &words, const Lexicon &lexicon,
                                    const PhonemeScoring::ClassMap &classMap);

    // The class indices of a phone spelling, or none when a class is unknown to the map.
    static std::optional<std::vector<int>> classIndices(const Lexicon::Phones &phones,
                                                        const PhonemeScoring::ClassMap &classMap);
};

} // namespace quendal::transcription
