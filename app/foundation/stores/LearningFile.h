#pragma once
// The content of "learning<suffix>.json": the six collections of the learning store; the last
// three are absent in older files. Kept apart from the store so that it can be decoded alone.
#include <optional>

#include "app/foundation/stores/LearningStore.h"
#include "core/json/StrictJson.h"

namespace quendal {

struct LearningFile {
    LearningStore::Words words;
    LearningStore::Lessons lessons;
    LearningStore::Days days;
    std::optional<LearningStore::Grammar> grammar;
    std::optional<LearningStore::Units> units;
    std::optional<LearningStore::Games> games;

    static LearningFile decode(const json::Node &n)
    {
        LearningFile f;
        f.words = n.required<LearningStore::Words>("words");
        f.lessons = n.required<LearningStore::Lessons>("lessons");
        f.days = n.required<LearningStore::Days>("days");
        f.grammar = n.optional<LearningStore::Grammar>("grammar");
        f.units = n.optional<LearningStore::Units>("units");
        f.games = n.optional<LearningStore::Games>("games");
        return f;
    }

    json::Json toJson() const
    {
        json::Json obj = json::Json::object();
        json::put(obj, "words", words);
        json::put(obj, "lessons", lessons);
        json::put(obj, "days", days);
        json::putOptional(obj, "grammar", grammar);
        json::putOptional(obj, "units", units);
        json::putOptional(obj, "games", games);
        return obj;
    }

    bool operator==(const LearningFile &) const = default;
};

} // namespace quendal
