/*
 * Builds roads as self-contained values. made fills what the roads share, including the default
 * focus, and the builders then override modes, world, subtitle or focus. Words to be drawn travel
 * as pointers into the vocabulary, and drawn copies the chosen ones, so the vocabulary must
 * outlive the pointers but not the finished road.
 */
#include "core/road/RoadBuilders.h"

#include <algorithm>

#include "core/review/ReviewScheduler.h"
#include "core/road/RoadFocus.h"
#include "core/sounds/SpeakProfile.h"
#include "core/text/UnicodeText.h"

namespace quendal::RoadBuilders {

namespace {

// The pointers aim at the strings inside the topic, which must neither move nor change while they
// are in use.
WordRefs wordsOf(const Topic &topic)
{
    WordRefs words;
    words.reserve(topic.wordCount());
    for (const Lesson &lesson : topic.lessons)
        for (const std::string &word : lesson.words)
            words.push_back(&word);
    return words;
}

// The same draws and order as shuffling the words themselves.
std::vector<std::string> drawn(WordRefs words, std::size_t count, SeededGenerator &random)
{
    // The whole list is shuffled even for a small count, so the generator advances alike whatever
    // the count is. Of 300 candidates and a count of 10, ten strings are copied.
    shuffleWith(words, random);
    std::vector<std::string> out;
    out.reserve(std::min(count, words.size()));
    for (std::size_t i = 0; i < words.size() && i < count; ++i)
        out.push_back(*words[i]);
    return out;
}

// Shared by topicRoads and topicLevel, so that an entry of the list can be matched with the road
// built for it.
std::string topicRoadId(const Topic &topic) { return "vtopic-" + topic.id; }

// Modes, world and subtitle keep the defaults of RoadLevel until a builder sets them.
RoadLevel made(std::string id, RoadLevelKind kind, std::string title, std::vector<std::string> words)
{
    RoadLevel level;
    level.id = std::move(id);
    level.kind = std::move(kind);
    level.title = std::move(title);
    level.words = std::move(words);
    level.focusSounds = RoadFocus::defaultFocus();
    return level;
}

} // namespace

RoadLevel lessonLevel(const Lesson &lesson, const Vocabulary *vocabulary, std::string title)
{
    RoadLevel level = made("lesson-" + lesson.id, RoadKind::Lesson{lesson.id}, std::move(title), lesson.words);
    level.modes.assign(lesson.words.size(), RoadGateMode::repeatAfter);
    // Without a vocabulary, or when it does not know the lesson's topic, the world stays at its
    // default.
    if (vocabulary)
        if (const Topic *topic = vocabulary->topic(lesson.topic))
            level.world = topic->world;
    return level;
}

std::optional<RoadLevel> reviewLevel(const std::map<std::string, ReviewState> &states, Instant now,
                                     const Vocabulary *vocabulary, const OwnWordLookup &ownWord,
                                     const RoadTexts::Lookup &texts)
{
    const std::vector<std::string> keys = ReviewScheduler::dueWords(states, now, kReviewLimit);
    if (keys.empty())
        return std::nullopt;
    // Both lists grow by one per key, so a word and its mode share an index.
    std::vector<std::string> words;
    std::vector<RoadGateMode> modes;
    for (const std::string &key : keys) {
        const VocabEntry *entry = vocabulary ? vocabulary->entry(key) : nullptr;
        // Calling an empty std::function throws, so the lookup is tested first.
        const std::optional<OwnWord> own = ownWord ? ownWord(key) : std::nullopt;
        // The vocabulary's spelling wins over the learner's, and the bare key is the last resort.
        // A key "haus" whose entry reads "Haus" is shown as "Haus", and lower-casing it below
        // leads back to the same state.
        const std::string shown = entry ? entry->word : own ? own->text : key;
        words.push_back(shown);

        RoadGateMode mode = RoadGateMode::repeatAfter;
        // Review states are kept under lower-cased words.
        if (const auto state = states.find(text::toLower(shown)); state != states.end()) {
            const std::int64_t box = state->second.box;
            // Box 3 and above ask for recall, box 2 asks for the article if one is known, and
            // everything else stays at repeating. A verb in box 2, having no article, is therefore
            // repeated.
            if (box >= 3) {
                mode = RoadGateMode::recall;
            } else if (box == 2) {
                const std::optional<OwnWord> ownShown = ownWord ? ownWord(shown) : std::nullopt;
                const VocabEntry *entryShown = vocabulary ? vocabulary->entry(shown) : nullptr;
                const bool hasArticle = (ownShown && ownShown->article) || (entryShown && entryShown->article);
                if (hasArticle)
                    mode = RoadGateMode::article;
            }
        }
        modes.push_back(mode);
    }
    RoadLevel level = made("review", RoadKind::Review{}, texts(reviewTitle), std::move(words));
    level.modes = std::move(modes);
    level.world = "night";
    return level;
}

WordRefs levelWordRefs(const Vocabulary &vocabulary, CEFRLevel cefr)
{
    WordRefs words;
    // The loop variables must stay references: the addresses of words in a copied lesson would
    // dangle after the loop.
    for (const ThemeWorld &world : vocabulary.worlds())
        for (const Topic &topic : world.topics)
            for (const Lesson &lesson : topic.lessons)
                for (const std::string &word : lesson.words)
                    if (const VocabEntry *entry = vocabulary.entry(word); entry && entry->level == cefr)
                        words.push_back(&word);
    return words;
}

std::vector<std::string> levelWords(const Vocabulary &vocabulary, CEFRLevel cefr)
{
    std::vector<std::string> words;
    for (const std::string *word : levelWordRefs(vocabulary, cefr))
        words.push_back(*word);
    return words;
}

std::optional<RoadLevel> randomWordsLevel(CEFRLevel cefr, const Vocabulary &vocabulary, SeededGenerator &random,
                                          const RoadTexts::Lookup &texts)
{
    return randomWordsLevel(cefr, levelWordRefs(vocabulary, cefr), random, texts);
}

// The candidates come by value because the shuffle reorders them; a caller that keeps its list for
// later draws passes a copy.
std::optional<RoadLevel> randomWordsLevel(CEFRLevel cefr, WordRefs candidates, SeededGenerator &random,
                                          const RoadTexts::Lookup &texts)
{
    // This counts entries, not distinct words: a word held by two lessons counts twice and can be
    // drawn twice. Seven candidates make a road of seven.
    if (candidates.size() < kMinWords)
        return std::nullopt;
    const std::string code(rawValue(cefr));
    RoadLevel level = made("level-" + code, RoadKind::Topic{"level-" + code}, code,
                           drawn(std::move(candidates), kDrawnWords, random));
    level.subtitle = texts(randomWordsSubtitle) + code;
    return level;
}

std::optional<RoadLevel> topicLevel(const Topic &topic, SeededGenerator &random)
{
    WordRefs words = wordsOf(topic);
    // Checked before the draw, so a topic that is too small leaves the generator untouched.
    if (words.size() < kMinWords)
        return std::nullopt;
    RoadLevel level = made(topicRoadId(topic), RoadKind::Topic{topicRoadId(topic)}, topic.titleDE,
                           drawn(std::move(words), kDrawnWords, random));
    level.world = topic.world;
    return level;
}

std::vector<TopicRoad> topicRoads(const Vocabulary &vocabulary)
{
    std::vector<TopicRoad> roads;
    // The threshold and the cap must stay those of topicLevel, or the list would promise other
    // roads than it opens. A topic of 4 words is left out, one of 7 is listed with 7 and one of 40
    // with 10.
    for (const ThemeWorld &world : vocabulary.worlds())
        for (const Topic &topic : world.topics)
            if (const std::size_t count = topic.wordCount(); count >= kMinWords)
                roads.push_back({topicRoadId(topic), topic.titleDE, topic.world, std::min(count, kDrawnWords)});
    return roads;
}

std::optional<RoadLevel> myWordsLevel(const std::vector<std::string> &ownTexts, const RoadTexts::Lookup &texts)
{
    std::vector<std::string> words;
    for (const std::string &text : ownTexts) {
        // Phrases are skipped before counting, so they use up none of the twenty places. The plain
        // space is the one character tested.
        if (text.find(' ') != std::string::npos)
            continue;
        words.push_back(text);
        if (words.size() == kOwnWordsLimit)
            break;
    }
    if (words.empty())
        return std::nullopt;
    RoadLevel level = made("mine", RoadKind::Mine{}, texts(myWordsTitle), std::move(words));
    // Removes the default focus that made has set; a road of own words has none.
    level.focusSounds.reset();
    return level;
}

RoadLevel customLevel(const Uuid &id, const std::string &name, const std::vector<std::string> &words,
                      const std::optional<std::string> &focusTopic)
{
    RoadLevel level = made("custom-" + id.text(), RoadKind::Custom{id}, name, words);
    // The default focus from made survives when no topic is given or the table does not know it.
    if (focusTopic)
        if (auto focus = RoadFocus::soundPairFocus(*focusTopic))
            level.focusSounds = std::move(focus);
    return level;
}

std::vector<RoadLevel> soundLevels(std::string_view languageCode)
{
    std::vector<RoadLevel> levels;
    for (const SoundTopic &topic : SpeakProfile::topicsFor(languageCode)) {
        RoadLevel level = made(topic.id, RoadKind::Topic{topic.id}, topic.title, topic.words());
        level.subtitle = topic.subtitle;
        // Assigned as returned, so unlike in customLevel a topic without an entry in the table
        // ends with no focus rather than the default.
        level.focusSounds = RoadFocus::soundPairFocus(topic.id);
        level.assessable = topic.assessable;
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<std::string> suggestedWords(const Vocabulary *vocabulary, const std::optional<std::string> &topicId,
                                        std::size_t count, SeededGenerator &random)
{
    if (!vocabulary)
        return {};
    WordRefs words;
    // An unknown topic falls back to all lessons, but a known topic without words gives an empty
    // list.
    if (const Topic *topic = topicId ? vocabulary->topic(*topicId) : nullptr) {
        words = wordsOf(*topic);
    } else {
        for (const ThemeWorld &world : vocabulary->worlds())
            for (const Topic &topic : world.topics)
                for (const Lesson &lesson : topic.lessons)
                    for (const std::string &word : lesson.words)
                        words.push_back(&word);
    }
    return drawn(std::move(words), count, random);
}

} // namespace quendal::RoadBuilders
