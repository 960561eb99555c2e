#pragma once
// A reading text ("reading-<id>.json", one ReadingText object): sentences, questions
// and a glossary of words to know. Sentences and questions are the listening records.
#include <string>
#include <vector>

#include "core/content/ListeningText.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct ReadingText {
    struct Gloss {
        std::string word;
        std::string meaning;

        static constexpr auto fields()
        {
            return std::tuple{json::field("word", &Gloss::word), json::field("meaning", &Gloss::meaning)};
        }
    };

    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string kind; // a label only
    std::vector<ListeningText::Sentence> sentences; // reading order
    std::vector<ListeningText::Question> questions; // asking order
    std::vector<Gloss> glossary;                    // display order

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &ReadingText::id),
                          json::field("level", &ReadingText::level),
                          json::field("title", &ReadingText::title),
                          json::field("kind", &ReadingText::kind),
                          json::field("sentences", &ReadingText::sentences),
                          json::field("questions", &ReadingText::questions),
                          json::field("glossary", &ReadingText::glossary)};
    }
};

} // namespace quendal

