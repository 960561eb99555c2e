#pragma once
// One word of a learning language's vocabulary.
#include <optional>
#include <string>

#include "core/vocabulary/Levels.h"

namespace quendal {

struct VocabEntry {
    std::string word;                 // as written in the vocabulary; nouns without their article
    std::optional<Article> article;   // nouns only
    std::optional<std::string> plural; // without article
    std::string partOfSpeech;         // short code; "n" is a noun
    std::optional<CEFRLevel> level;
    std::optional<std::string> topic;
    std::optional<std::string> example;
    std::optional<std::string> gloss; // short meaning where no translation exists
    int rank = 0;                     // frequency rank, smaller is more frequent
    std::optional<std::string> transliteration;
    std::optional<std::string> exampleTransliteration;

    bool operator==(const VocabEntry &) const = default;

    bool isNoun() const { return partOfSpeech == "n"; }
    // "der Tisch" with an article, the bare word otherwise.
    std::string fullWord() const;
    // "die " and the plural when there is one (German plurals always take "die").
    std::optional<std::string> fullPlural() const;
};

} // namespace quendal
