#pragma once
// What the race builder reads of the course for one level: the level's words with the
// vocabulary's lookups, and the level's grammar topics. The application fills it from its
// vocabulary and content stores; tests fill it by hand.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/content/GrammarTopic.h"
#include "core/vocabulary/VocabEntry.h"

namespace quendal {

struct RaceContent {
    // The level's vocabulary entries, in any order.
    std::vector<VocabEntry> words;
    // The written form to show for a word.
    std::function<std::string(const std::string &)> displayWord;
    // "der Tisch" when an article is known, else the display word.
    std::function<std::string(const std::string &)> withArticle;
    // The word's translation into the learner's language, else its gloss; none when neither.
    std::function<std::optional<std::string>(const std::string &)> meaning;
    // The level's grammar topics that could be opened, in index order.
    std::vector<GrammarTopic> topics;
    // Build number of this app, written into every definition ("0" when unknown).
    std::string contentVersion = "0";
};

} // namespace quendal
