#pragma once
// A level's path of learning units ("units-<level>.json", one LevelUnits object).
// A block's kind is free text: the unit runner decides what it can play.
#include <optional>
#include <string>
#include <vector>

#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"
#include "core/vocabulary/Levels.h"

namespace quendal {

struct LearningUnit {
    struct Block {
        std::string kind;                 // "lesson", "grammar", "dialog", "listening", "reading", "review", or unknown
        std::optional<std::string> topic; // id of the item the block plays

        static constexpr auto fields()
        {
            return std::tuple{json::field("kind", &Block::kind), json::field("topic", &Block::topic)};
        }
    };

    std::string id;
    std::string title;
    std::vector<Block> blocks; // play order
    std::optional<std::string> dialog;
    std::optional<std::string> listening;

    static constexpr auto fields()
    {
        return std::tuple{json::field("id", &LearningUnit::id),
                          json::field("title", &LearningUnit::title),
                          json::field("blocks", &LearningUnit::blocks),
                          json::field("dialog", &LearningUnit::dialog),
                          json::field("listening", &LearningUnit::listening)};
    }
};

// The file's content; no equality or identity of its own.
struct LevelUnits {
    CEFRLevel level = CEFRLevel::a1; // not checked against the file name
    std::vector<LearningUnit> units; // path order

    static constexpr auto fields()
    {
        return std::tuple{json::field("level", &LevelUnits::level), json::field("units", &LevelUnits::units)};
    }
};

} // namespace quendal

