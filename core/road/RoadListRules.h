#pragma once
// What the road list shows besides the roads themselves: the order of the level roads (the
// learner's level first), how many lesson words each level has (a level is offered only with
// enough of them), the line under an own road, and the sound topics a road may focus on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/sounds/SoundTopic.h"
#include "core/vocabulary/Levels.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::RoadListRules {

// A level is listed with at least this many lesson words.
inline constexpr std::size_t kMinLevelWords = 5;
// An own road's line shows its first words.
inline constexpr std::size_t kPreviewWords = 4;

// The stored level code; A1 for anything that names no level.
CEFRLevel learnerLevel(std::string_view stored);

// True when `a` goes before `b`: of two levels of which exactly one is the learner's, that one;
// otherwise the lower level.
bool levelOrder(CEFRLevel a, CEFRLevel b, CEFRLevel learner);

// The words of all lessons of all worlds whose entry has the level, a word once for each lesson
// that holds it; words without an entry or a level do not count.
std::size_t levelWordCount(const Vocabulary &vocabulary, CEFRLevel level);

struct LevelRow {
    CEFRLevel level;
    std::size_t words;
    bool learners; // the learner's own level

    bool operator==(const LevelRow &) const = default;
};
// The level rows in list order; only levels with enough words. None without a vocabulary.
std::vector<LevelRow> levelRows(const Vocabulary *vocabulary, CEFRLevel learner);

// The first four words joined by ", ".
std::string ownRoadPreview(const std::vector<std::string> &words);

// The topics a road may focus on: the assessable ones, in the profile's order.
std::vector<SoundTopic> focusTopics(const std::vector<SoundTopic> &profileTopics);

} // namespace quendal::RoadListRules
