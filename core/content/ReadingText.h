#pragma once
// A reading text ("reading-<id>.json", one ReadingText object): sentences, questions
// and a glossary of words to know. Sentences and questions are the listening records.
#include <string>
#include <vector>

#include "core/content/ListeningText.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct ReadingText {
    struct Gloss {
        std::string word;
        std::string meaning;

        static Gloss decode(const json::Node &n);
        json::Json toJson() const;
        bool operator==(const Gloss &) const = default;
    };

    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string kind; // a label only
    std::vector<ListeningText::Sentence> sentences; // reading order
    std::vector<ListeningText::Question> questions; // asking order
    std::vector<Gloss> glossary;                    // display order

    static ReadingText decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const ReadingText &) const = default;
};

} // namespace quendal

template <> struct std::hash<quendal::ReadingText::Gloss> {
    std::size_t operator()(const quendal::ReadingText::Gloss &g) const;
};
template <> struct std::hash<quendal::ReadingText> {
    std::size_t operator()(const quendal::ReadingText &t) const;
};
