#pragma once
// The content of "learning<suffix>.json": the six collections of the learning store; the last
// three are absent in older files. Kept apart from the store so that it can be decoded alone.
#include <optional>

#include "app/foundation/stores/LearningStore.h"
#include "core/json/RecordFields.h"
#include "core/json/StrictJson.h"

namespace quendal {

struct LearningFile {
    LearningStore::Words words;
    LearningStore::Lessons lessons;
    LearningStore::Days days;
    std::optional<LearningStore::Grammar> grammar;
    std::optional<LearningStore::Units> units;
    std::optional<LearningStore::Games> games;

    // The three later collections stay absent when an older file lacks them.
    static constexpr auto fields()
    {
        return std::tuple{json::field("words", &LearningFile::words),   json::field("lessons", &LearningFile::lessons),
                          json::field("days", &LearningFile::days),     json::field("grammar", &LearningFile::grammar),
                          json::field("units", &LearningFile::units),   json::field("games", &LearningFile::games)};
    }

    bool operator==(const LearningFile &) const = default;
};

} // namespace quendal
