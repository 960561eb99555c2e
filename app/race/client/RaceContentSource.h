#pragma once
// The race builder fed from the application's stores: the level's words with the vocabulary
// store's lookups (the learner's own words laid over them), and the level's grammar topics.
#include <cstdint>
#include <optional>

#include "core/race/RaceContent.h"
#include "core/race/RaceDefinition.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

class ContentStore;
class VocabularyStore;

// What the builder reads of `level`. The stores must outlive the result (its lookups call them).
RaceContent raceContent(CEFRLevel level, const VocabularyStore &vocabulary, ContentStore &content);

// buildRaceDefinition on the stores' content.
std::optional<RaceDefinition> buildRace(CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus,
                                        const VocabularyStore &vocabulary, ContentStore &content,
                                        SeededGenerator &random);

// A generator seeded from the system's random source, for races nobody needs to replay.
SeededGenerator raceRandom();

} // namespace quendal
