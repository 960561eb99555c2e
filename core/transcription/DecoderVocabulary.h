#pragma once
// The words a decoder may recognise: each with its phone-class spelling and its prior.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/lexicon/Lexicon.h"
#include "core/scoring/ClassMap.h"
#include "core/vocabulary/SpellingWords.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal::transcription {

struct DecoderWord {
    std::string text;        // as it is shown
    std::vector<int> phones; // class indices in spoken order
    double logPrior = 0;     // natural log of the word's unigram probability
    bool operator==(const DecoderWord &) const = default;
};

// Frequency ranks and shown spellings of words by lookup key.
struct WordRanking {
    std::map<std::string, int> ranks;            // smaller is more frequent
    std::map<std::string, std::string> display;  // as the vocabulary writes the word
    // Spells the words the vocabulary does not: a key the list knows only with a capital (a name
    // such as "Berlin", a noun) is shown so. None: such words show as their key.
    std::shared_ptr<const SpellingWords> spelling;

    // Adds an entry; of entries with the same key the more frequent one stays.
    void add(const VocabEntry &entry);
};

struct DecoderVocabulary {
    std::vector<DecoderWord> words;

    // Every lexicon word whose classes the map knows. Priors follow a Zipf law over the
    // ranking's frequency ranks; a word without a rank counts as the median rank. A word is
    // shown as the ranking spells it, else as its spelling list does, else by its lexicon key.
    static DecoderVocabulary open(const Lexicon &lexicon, const PhonemeScoring::ClassMap &classMap,
                                  const WordRanking &ranking);

    // Only the given words, equally likely: the code words of a spelling alphabet. A word the
    // lexicon lacks or whose classes the map does not know is left out.
    static DecoderVocabulary closed(const std::vector<std::string> &words, const Lexicon &lexicon,
                                    const PhonemeScoring::ClassMap &classMap);

    // The class indices of a phone spelling, or none when a class is unknown to the map.
    static std::optional<std::vector<int>> classIndices(const Lexicon::Phones &phones,
                                                        const PhonemeScoring::ClassMap &classMap);
};

} // namespace quendal::transcription
