#pragma once
// The grammar course's files: the index ("grammar-index.json", an array of
// GrammarIndexEntry) and one file per topic ("grammar-<id>.json", a GrammarTopic).
// Every key is required; one bad card or level fails the whole file. Decode a file
// with json::decodeDocument<GrammarTopic> or json::decodeDocument<std::vector<GrammarIndexEntry>>.
#include <cstdint>
#include <string>
#include <vector>

#include "core/content/GrammarCard.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

// One topic as the topic list shows it, without opening the topic's file.
struct GrammarIndexEntry {
    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string term;
    std::int64_t order = 0;
    std::int64_t cards = 0; // as the index states it; not checked against the topic

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &GrammarIndexEntry::id),
                          json::field("level", &GrammarIndexEntry::level),
                          json::field("title", &GrammarIndexEntry::title),
                          json::field("term", &GrammarIndexEntry::term),
                          json::field("order", &GrammarIndexEntry::order),
                          json::field("cards", &GrammarIndexEntry::cards)};
    }
};

// The explanation shown before a topic's first round.
struct RuleCard {
    struct Example {
        std::string text;
        std::string span; // marked at its first exact occurrence in `text`; empty marks nothing
        std::string audio;

        static constexpr auto fields()
        {
            return std::tuple{json::field("text", &Example::text),
                              json::field("span", &Example::span),
                              json::field("audio", &Example::audio)};
        }
    };

    std::string title;
    std::vector<std::string> lines;
    std::vector<Example> examples;

    static constexpr auto fields()
    {
        return std::tuple{json::field("title", &RuleCard::title),
                          json::field("lines", &RuleCard::lines),
                          json::field("examples", &RuleCard::examples)};
    }
};

struct GrammarTopic {
    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string term;
    std::int64_t order = 0;
    RuleCard rule;
    std::vector<GrammarCard> cards; // file order

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &GrammarTopic::id),
                          json::field("level", &GrammarTopic::level),
                          json::field("title", &GrammarTopic::title),
                          json::field("term", &GrammarTopic::term),
                          json::field("order", &GrammarTopic::order),
                          json::field("rule", &GrammarTopic::rule),
                          json::field("cards", &GrammarTopic::cards)};
    }
    json::Json toJson() const { return json::encodeFields(*this); }
};

} // namespace quendal

