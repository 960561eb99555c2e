#pragma once
// One word of a learning language's vocabulary.
#include <optional>
#include <string>
#include <tuple>

#include "core/json/RecordFields.h"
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

    // The vocabulary file's short keys; the word is the key the record stands under. Article and
    // level texts the system does not know read as none (the file comes from other tools).
    static constexpr auto fields()
    {
        return std::tuple{json::filedUnder(&VocabEntry::word),
                          json::lenient("a", &VocabEntry::article),
                          json::field("p", &VocabEntry::plural),
                          json::field("s", &VocabEntry::partOfSpeech),
                          json::lenient("c", &VocabEntry::level),
                          json::field("t", &VocabEntry::topic),
                          json::field("e", &VocabEntry::example),
                          json::field("g", &VocabEntry::gloss),
                          json::field("r", &VocabEntry::rank),
                          json::field("tl", &VocabEntry::transliteration),
                          json::field("etl", &VocabEntry::exampleTransliteration)};
    }

    bool isNoun() const { return partOfSpeech == "n"; }
    // "der Tisch" with an article, the bare word otherwise.
    std::string fullWord() const;
    // "die " and the plural when there is one (German plurals always take "die").
    std::optional<std::string> fullPlural() const;
};

} // namespace quendal
