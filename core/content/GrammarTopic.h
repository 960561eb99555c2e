#pragma once
// The grammar course's files: the index ("grammar-index.json", an array of
// GrammarIndexEntry) and one file per topic ("grammar-<id>.json", a GrammarTopic).
// Every key is required; one bad card or level fails the whole file. Decode a file
// with json::decodeDocument<GrammarTopic> or json::decodeDocument<std::vector<GrammarIndexEntry>>.
#include <cstdint>
#include <string>
#include <vector>

#include "core/content/GrammarCard.h"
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

    static GrammarIndexEntry decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const GrammarIndexEntry &) const = default;
};

// The explanation shown before a topic's first round.
struct RuleCard {
    struct Example {
        std::string text;
        std::string span; // marked at its first exact occurrence in `text`; empty marks nothing
        std::string audio;

        static Example decode(const json::Node &n);
        json::Json toJson() const;
        bool operator==(const Example &) const = default;
    };

    std::string title;
    std::vector<std::string> lines;
    std::vector<Example> examples;

    static RuleCard decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const RuleCard &) const = default;
};

struct GrammarTopic {
    std::string id;
    CEFRLevel level = CEFRLevel::a1;
    std::string title;
    std::string term;
    std::int64_t order = 0;
    RuleCard rule;
    std::vector<GrammarCard> cards; // file order

    static GrammarTopic decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const GrammarTopic &) const = default;
};

} // namespace quendal

template <> struct std::hash<quendal::GrammarIndexEntry> {
    std::size_t operator()(const quendal::GrammarIndexEntry &e) const;
};
template <> struct std::hash<quendal::RuleCard::Example> {
    std::size_t operator()(const quendal::RuleCard::Example &e) const;
};
template <> struct std::hash<quendal::RuleCard> {
    std::size_t operator()(const quendal::RuleCard &r) const;
};
template <> struct std::hash<quendal::GrammarTopic> {
    std::size_t operator()(const quendal::GrammarTopic &t) const;
};
