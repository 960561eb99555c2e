#pragma once
// A level's path of learning units ("units-<level>.json", one LevelUnits object).
// A block's kind is free text: the unit runner decides what it can play.
#include <optional>
#include <string>
#include <vector>

#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct LearningUnit {
    struct Block {
        std::string kind;                 // "lesson", "grammar", "dialog", "listening", "reading", "review", or unknown
        std::optional<std::string> topic; // id of the item the block plays

        static Block decode(const json::Node &n);
        json::Json toJson() const;
        bool operator==(const Block &) const = default;
    };

    std::string id;
    std::string title;
    std::vector<Block> blocks; // play order
    std::optional<std::string> dialog;
    std::optional<std::string> listening;

    static LearningUnit decode(const json::Node &n);
    json::Json toJson() const;
    bool operator==(const LearningUnit &) const = default;
};

// The file's content; no equality or identity of its own.
struct LevelUnits {
    CEFRLevel level = CEFRLevel::a1; // not checked against the file name
    std::vector<LearningUnit> units; // path order

    static LevelUnits decode(const json::Node &n);
    json::Json toJson() const;
};

} // namespace quendal

template <> struct std::hash<quendal::LearningUnit::Block> {
    std::size_t operator()(const quendal::LearningUnit::Block &b) const;
};
template <> struct std::hash<quendal::LearningUnit> {
    std::size_t operator()(const quendal::LearningUnit &u) const;
};
