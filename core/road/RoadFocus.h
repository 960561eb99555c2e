#pragma once
// Which sounds may close a gate: the focus of a sound-pair road, and the default focus of
// lesson, review, vocabulary and custom roads.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace quendal::RoadFocus {

// "u", "y", "i", "o", "ø", "aɪ": the vowels learners of German mix up most.
const std::set<std::string> &defaultFocus();

// The phone classes of a sound-pair topic (exact id, case counts), or none for any other id.
std::optional<std::set<std::string>> soundPairFocus(std::string_view topicId);

} // namespace quendal::RoadFocus
