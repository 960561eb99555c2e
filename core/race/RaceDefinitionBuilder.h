#pragma once
// Builds a race from the course: pools from the level's content, a weighted menu of station
// kinds by focus and mode, and one maker per kind.
#include <cstdint>
#include <optional>

#include "core/race/RaceContent.h"
#include "core/race/RaceDefinition.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/SeededGenerator.h"

namespace quendal {

// A race of `count` stations from `content` (count clamped to 5…100), drawn with `random`;
// nothing when the content cannot fill five stations or `count` is below five.
std::optional<RaceDefinition> buildRaceDefinition(CEFRLevel level, std::int64_t count, RaceMode mode, RaceFocus focus,
                                                  const RaceContent &content, SeededGenerator &random);

} // namespace quendal
