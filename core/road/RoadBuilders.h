#pragma once
// The roads made from the learner's material: a lesson's road, the review road, random words of
// a level, one road per vocabulary topic, the own words, custom roads and sound-topic roads,
// plus word suggestions for the road editor. Pure builders: every call reads what it is given
// and draws anew from the generator; nothing is kept.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/review/ReviewState.h"
#include "core/road/RoadLevel.h"
#include "core/road/RoadTexts.h"
#include "core/text/Uuid.h"
#include "core/time/Instant.h"
#include "core/vocabulary/SeededGenerator.h"
#include "core/vocabulary/Vocabulary.h"

namespace quendal::RoadBuilders {

// Roads need this many words to be offered.
inline constexpr std::size_t kMinWords = 5;
// Random-words and topic roads draw this many.
inline constexpr std::size_t kDrawnWords = 10;
inline constexpr int kReviewLimit = 15;
inline constexpr std::size_t kOwnWordsLimit = 20;

inline constexpr std::string_view reviewTitle = "Review";
inline constexpr std::string_view myWordsTitle = "My words";
inline constexpr std::string_view randomWordsSubtitle = "Random words of level ";

// What the builders need to know of a learner's own word.
struct OwnWord {
    std::string text;
    std::optional<Article> article;
};
// The learner's own word with this text (case ignored), if any.
using OwnWordLookup = std::function<std::optional<OwnWord>(const std::string &)>;

// The road of a lesson: all its words, each to repeat, in the world of its topic.
RoadLevel lessonLevel(const Lesson &lesson, const Vocabulary *vocabulary, std::string title);

// Up to 15 words due now, earliest first; the gate asks more the higher the word's box.
// None when no word is due.
std::optional<RoadLevel> reviewLevel(const std::map<std::string, ReviewState> &states, Instant now,
                                     const Vocabulary *vocabulary, const OwnWordLookup &ownWord,
                                     const RoadTexts::Lookup &texts);

// The words of all lessons of all worlds whose entry has the level, in lesson order; a word once
// for each lesson that holds it.
std::vector<std::string> levelWords(const Vocabulary &vocabulary, CEFRLevel level);

// Words as pointers into a vocabulary, valid while it lives: drawing copies only the few drawn.
using WordRefs = std::vector<const std::string *>;
// levelWords as pointers.
WordRefs levelWordRefs(const Vocabulary &vocabulary, CEFRLevel level);

// Ten words of the level drawn from all lessons; none with fewer than five candidates.
std::optional<RoadLevel> randomWordsLevel(CEFRLevel level, const Vocabulary &vocabulary, SeededGenerator &random,
                                          const RoadTexts::Lookup &texts);
// The same from the level's words found before (levelWordRefs).
std::optional<RoadLevel> randomWordsLevel(CEFRLevel level, WordRefs candidates, SeededGenerator &random,
                                          const RoadTexts::Lookup &texts);

// What the road list shows of each topic's road, without drawing its words: every topic with
// at least five words, worlds and topics in order, and how many words its road has.
struct TopicRoad {
    std::string id;
    std::string title;
    std::string world;
    std::size_t words = 0;
    bool operator==(const TopicRoad &) const = default;
};
std::vector<TopicRoad> topicRoads(const Vocabulary &vocabulary);
// The road of one topic, ten words drawn; none when it has fewer than five words.
std::optional<RoadLevel> topicLevel(const Topic &topic, SeededGenerator &random);

// The first twenty single words (no blank) of the learner's list, newest first; none without any.
std::optional<RoadLevel> myWordsLevel(const std::vector<std::string> &ownTexts, const RoadTexts::Lookup &texts);

// A road the learner made, focused on its sound topic when the focus table knows it.
RoadLevel customLevel(const Uuid &id, const std::string &name, const std::vector<std::string> &words,
                      const std::optional<std::string> &focusTopic);

// One road per sound topic of the learning language ("de", "en", "fa"), in the profile's order.
std::vector<RoadLevel> soundLevels(std::string_view languageCode);

// Up to `count` shuffled words of a topic's lessons, or of every lesson when the topic is not
// given or unknown; empty without a vocabulary.
std::vector<std::string> suggestedWords(const Vocabulary *vocabulary, const std::optional<std::string> &topic,
                                        std::size_t count, SeededGenerator &random);

} // namespace quendal::RoadBuilders
