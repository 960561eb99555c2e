/*
 * Builds small vocabularies and review states in memory and checks the roads made from them: which
 * words are picked, in which order, and with which id, texts, world and gate modes. Builders that
 * cannot fill a road return an empty optional, so the tests assert the result before they read it.
 * Random draws take a seeded generator that moves on with each draw, so the order of calls within
 * a test affects the words drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/review/ReviewScheduler.h"
#include "core/road/RoadBuilders.h"
#include "core/road/RoadFocus.h"
#include "core/sounds/SpeakProfile.h"

using namespace quendal;

namespace {

// Returns the key itself as the text, so the expectations do not depend on a language or on loaded
// translations.
const RoadTexts::Lookup plain = [](std::string_view key) { return std::string(key); };

// Numbers from 0: stem "a" and count 3 give a0, a1 and a2. A count of 0 gives an empty list.
std::vector<std::string> numbered(const std::string &stem, int count)
{
    std::vector<std::string> words;
    for (int i = 0; i < count; ++i)
        words.push_back(stem + std::to_string(i));
    return words;
}

// A missing level or article stays nullopt, which the builders must tell apart from a real value.
// The remaining fields keep their defaults.
VocabEntry entry(const std::string &word, std::optional<CEFRLevel> level, std::optional<Article> article = std::nullopt)
{
    VocabEntry e;
    e.word = word;
    e.level = level;
    e.article = article;
    return e;
}

// Worlds "fields" and "city": topic "farm" with `a1` A1 words in two lessons, topic "tiny" with 4
// words, topic "shop" whose words have no level or another level.
Vocabulary vocabulary(int a1)
{
    Vocabulary::Entries entries;
    std::vector<std::string> farm = numbered("a", a1);
    for (const auto &w : farm)
        entries.emplace(w, entry(w, CEFRLevel::a1));
    const std::vector<std::string> tiny = numbered("t", 4);
    for (const auto &w : tiny)
        entries.emplace(w, entry(w, CEFRLevel::a2));
    // "Haus" is the only B1 word and "Tisch" has no level, so neither can slip into a draw of A1
    // words. Both have an article, which the review test relies on.
    entries.emplace("Haus", entry("Haus", CEFRLevel::b1, Article::das));
    entries.emplace("Tisch", entry("Tisch", std::nullopt, Article::der));
    // The division rounds down: with five words the first lesson gets a0 and a1, the second a2 to
    // a4. The iterators point into farm, so farm must not change before the lessons are built.
    const auto half = farm.begin() + static_cast<std::ptrdiff_t>(farm.size() / 2);
    Topic farmTopic{"farm", "fields", "Bauernhof", "Farm",
                    {Lesson{"farm-1", "farm", 1, {farm.begin(), half}}, Lesson{"farm-2", "farm", 2, {half, farm.end()}}}};
    Topic tinyTopic{"tiny", "fields", "Klein", "Tiny", {Lesson{"tiny-1", "tiny", 1, tiny}}};
    // "Quatsch" has no entry in the vocabulary, which shows that a lesson's words are used even
    // when nothing is known about them.
    Topic shopTopic{"shop", "city", "Laden", "Shop", {Lesson{"shop-1", "shop", 1, {"Haus", "Tisch", "Quatsch"}}}};
    Topic emptyTopic{"empty", "city", "Leer", "Empty", {}};
    return Vocabulary({ThemeWorld{"fields", "Felder", "Fields", {farmTopic, tinyTopic}},
                       ThemeWorld{"city", "Stadt", "City", {shopTopic, emptyTopic}}},
                      std::move(entries), {});
}

ReviewState state(std::int64_t box, Instant due)
{
    ReviewState s;
    s.box = box;
    s.due = due;
    return s;
}

// Compares words without regard to order. A multiset keeps repeats, so a word drawn twice in place
// of another makes the comparison fail.
std::multiset<std::string> asSet(const std::vector<std::string> &words) { return {words.begin(), words.end()}; }

} // namespace

TEST(RoadBuilders, RandomWordsNeedFiveCandidates)
{
    SeededGenerator random(7);
    // Four A1 words are one short of the minimum. The words of other levels in the same vocabulary
    // must not make up the difference.
    EXPECT_EQ(RoadBuilders::randomWordsLevel(CEFRLevel::a1, vocabulary(4), random, plain), std::nullopt);
    EXPECT_EQ(RoadBuilders::randomWordsLevel(CEFRLevel::b2, vocabulary(30), random, plain), std::nullopt);

    const auto five = RoadBuilders::randomWordsLevel(CEFRLevel::a1, vocabulary(5), random, plain);
    ASSERT_TRUE(five);
    // With exactly five candidates the draw has to use them all, so only their order is random.
    EXPECT_EQ(asSet(five->words), asSet(numbered("a", 5)));
    EXPECT_EQ(five->id, "level-A1");
    EXPECT_EQ(five->kind, RoadLevelKind(RoadKind::Topic{"level-A1"}));
    EXPECT_EQ(five->title, "A1");
    EXPECT_EQ(five->subtitle, "Random words of level A1");
    EXPECT_EQ(five->focusSounds, RoadFocus::defaultFocus());
    EXPECT_TRUE(five->modes.empty());
    EXPECT_EQ(five->world, std::nullopt);
    EXPECT_TRUE(five->assessable);

    // Thirty candidates are well above the limit of ten words, so two draws can differ in their
    // words as well as in their order.
    const Vocabulary thirty = vocabulary(30);
    const auto first = RoadBuilders::randomWordsLevel(CEFRLevel::a1, thirty, random, plain);
    const auto second = RoadBuilders::randomWordsLevel(CEFRLevel::a1, thirty, random, plain);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->words.size(), 10u);
    EXPECT_EQ(asSet(first->words).size(), 10u);
    // Both calls share one generator, and the first leaves it further along. As the seed is fixed,
    // the outcome is the same on each run.
    EXPECT_NE(first->words, second->words); // drawn anew
    // Entries without a level, or of another level, are no candidates.
    EXPECT_EQ(RoadBuilders::randomWordsLevel(CEFRLevel::b1, thirty, random, plain), std::nullopt);
}

TEST(RoadBuilders, TopicRoads)
{
    // "farm" has twelve words here, yet its topic road announces 10, the number that a drawn road
    // really holds.
    const Vocabulary v = vocabulary(12);
    // "tiny" has 4 words, "shop" 3, "empty" none: no road.
    EXPECT_EQ(RoadBuilders::topicRoads(v), (std::vector<RoadBuilders::TopicRoad>{{"vtopic-farm", "Bauernhof", "fields", 10}}));
    SeededGenerator random(3);
    // The list of topic roads and the builder of a single road must agree on the minimum of five,
    // or a listed road could turn out to be unavailable.
    EXPECT_EQ(RoadBuilders::topicLevel(*v.topic("tiny"), random), std::nullopt);
    const auto road = RoadBuilders::topicLevel(*v.topic("farm"), random);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->id, "vtopic-farm");
    EXPECT_EQ(road->title, "Bauernhof");
    EXPECT_EQ(road->world, "fields");
    EXPECT_EQ(road->words.size(), 10u);
    for (const auto &w : road->words)
        EXPECT_EQ(w[0], 'a');
}

TEST(RoadBuilders, LessonRoad)
{
    const Vocabulary v = vocabulary(6);
    // A lesson is taken whole and in its own order: no generator is passed, and three words are
    // enough although random and topic roads need five.
    const RoadLevel road = RoadBuilders::lessonLevel(*v.lesson("shop-1"), &v, "Laden 1");
    EXPECT_EQ(road.id, "lesson-shop-1");
    EXPECT_EQ(road.kind, RoadLevelKind(RoadKind::Lesson{"shop-1"}));
    EXPECT_EQ(road.words, (std::vector<std::string>{"Haus", "Tisch", "Quatsch"}));
    // The modes run parallel to the words, one for each gate, so both lists must have the same
    // length.
    EXPECT_EQ(road.modes, std::vector<RoadGateMode>(3, RoadGateMode::repeatAfter));
    // The lesson itself names only its topic. The world is found through the vocabulary, from
    // "shop" to "city".
    EXPECT_EQ(road.world, "city");
    // A topic that the vocabulary does not know leaves the world empty and still gives a road. The
    // same holds below when there is no vocabulary at all.
    EXPECT_EQ(RoadBuilders::lessonLevel(Lesson{"gone-1", "gone", 1, {"x"}}, &v, "My words").world, std::nullopt);
    EXPECT_EQ(RoadBuilders::lessonLevel(*v.lesson("shop-1"), nullptr, "t").world, std::nullopt);
}

TEST(RoadBuilders, ReviewTakesTheFifteenEarliest)
{
    const Instant now = Instant::fromReferenceSeconds(1e6);
    // Twenty words fall due one second apart, from w100 at 1000 s before now to w119 at 981 s
    // before. All are due, so the limit of fifteen has to cut the five latest.
    std::map<std::string, ReviewState> states;
    for (int i = 0; i < 20; ++i)
        states.emplace("w" + std::to_string(100 + i), state(1, now.plusSeconds(-1000 + i)));
    // Due one second after now, so it must not be counted as due yet.
    states.emplace("later", state(1, now.plusSeconds(1)));
    // Box 0 keeps a word out of review. This one has the earliest due time of all, so it would
    // come first if the box were ignored.
    states.emplace("out", state(0, now.plusSeconds(-5000)));
    // Works without a vocabulary and without a lookup of own words; the words then appear exactly
    // as their keys.
    const auto road = RoadBuilders::reviewLevel(states, now, nullptr, {}, plain);
    ASSERT_TRUE(road);
    EXPECT_EQ(road->words.size(), 15u);
    EXPECT_EQ(road->words.front(), "w100");
    EXPECT_EQ(road->words.back(), "w114");
    EXPECT_EQ(road->id, "review");
    EXPECT_EQ(road->title, "Review");
    EXPECT_EQ(road->world, "night");

    // When nothing is due the result is nullopt, not a road without words.
    EXPECT_EQ(RoadBuilders::reviewLevel({{"later", state(2, now.plusSeconds(1))}}, now, nullptr, {}, plain),
              std::nullopt);
}

TEST(RoadBuilders, ReviewGateModesFollowTheBox)
{
    const Instant now = Instant::fromReferenceSeconds(1e6);
    const Vocabulary v = vocabulary(5);
    const Instant due = now.plusSeconds(-10);
    const std::map<std::string, ReviewState> states{
        {"haus", state(2, due)},             // box 2, article from the vocabulary
        {"a0", state(2, due.plusSeconds(1))}, // box 2, no article
        {"eigen", state(2, due.plusSeconds(2))}, // box 2, own word with article
        {"tisch", state(4, due.plusSeconds(3))}, // box 4
        {"a1", state(1, due.plusSeconds(4))},
        {"a2", state(2, due.plusSeconds(5))}, // box 2, own word without article, vocabulary has none
        {"z", state(3, due)},                  // same due instant as "haus": lower box first
    };
    // Stands in for the learner's own words. It answers to both spellings of "eigen", so the test
    // does not depend on which one the builder asks for.
    const RoadBuilders::OwnWordLookup own = [](const std::string &w) -> std::optional<RoadBuilders::OwnWord> {
        if (w == "eigen" || w == "Eigen")
            return RoadBuilders::OwnWord{"Eigen", Article::die};
        // Offers the spelling "A2" for a word that is also in the vocabulary, to show which source
        // decides the spelling.
        if (w == "a2")
            return RoadBuilders::OwnWord{"A2", std::nullopt};
        return std::nullopt;
    };
    const auto road = RoadBuilders::reviewLevel(states, now, &v, own, plain);
    ASSERT_TRUE(road);
    // Ordered by due time, then by box: "haus" and "z" tie, and box 2 goes before box 3. Keys take
    // the spelling of the vocabulary ("Haus", "Tisch") or of the own word ("Eigen"). For "a2" the
    // vocabulary wins over the own "A2", and "z", known to neither, keeps its key.
    EXPECT_EQ(road->words, (std::vector<std::string>{"Haus", "z", "a0", "Eigen", "Tisch", "a1", "a2"}));
    // Box 2 asks for the article if one is known and otherwise for repeating. Boxes 3 and 4 ask
    // for recall, even for "Tisch", which has an article. Box 1 only repeats.
    EXPECT_EQ(road->modes, (std::vector<RoadGateMode>{RoadGateMode::article, RoadGateMode::recall,
                                                       RoadGateMode::repeatAfter, RoadGateMode::article,
                                                       RoadGateMode::recall, RoadGateMode::repeatAfter,
                                                       RoadGateMode::repeatAfter}));
}

TEST(RoadBuilders, OwnWords)
{
    // A text with a space is a phrase and gets no gate. Placed first, it also shows that it does
    // not use up one of the twenty places.
    std::vector<std::string> texts{"guten Morgen"};
    for (const auto &w : numbered("w", 25))
        texts.push_back(w);
    const auto road = RoadBuilders::myWordsLevel(texts, plain);
    ASSERT_TRUE(road);
    // The range skips the phrase and covers w0 to w19: the first twenty single words in the given
    // order, with no shuffle. The last five are cut.
    EXPECT_EQ(road->words, (std::vector<std::string>(texts.begin() + 1, texts.begin() + 21)));
    EXPECT_EQ(road->id, "mine");
    EXPECT_EQ(road->title, "My words");
    EXPECT_EQ(road->focusSounds, std::nullopt);
    // Two phrases leave no usable word, which counts the same as an empty list.
    EXPECT_EQ(RoadBuilders::myWordsLevel({"guten Morgen", "bis bald"}, plain), std::nullopt);
    EXPECT_EQ(RoadBuilders::myWordsLevel({}, plain), std::nullopt);
}

TEST(RoadBuilders, CustomRoadFocus)
{
    const Uuid id = *Uuid::parse("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    // A custom road without a topic, or with one such as "stress" that has no sound pair of its
    // own, falls back to the default focus. Only "u-ue" narrows it to two sounds.
    for (const auto &[topic, focus] : std::vector<std::pair<std::optional<std::string>, std::set<std::string>>>{
             {std::nullopt, RoadFocus::defaultFocus()},
             {"stress", RoadFocus::defaultFocus()},
             {"u-ue", {"u", "y"}},
         }) {
        const RoadLevel road = RoadBuilders::customLevel(id, "Mine", {"Hütte", "Hut"}, topic);
        EXPECT_EQ(road.focusSounds, focus);
        // The id was parsed from lower case but is written in upper case, so code that compares
        // road ids as strings must expect this form.
        EXPECT_EQ(road.id, "custom-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        EXPECT_EQ(road.kind, RoadLevelKind(RoadKind::Custom{id}));
        EXPECT_EQ(road.words, (std::vector<std::string>{"Hütte", "Hut"}));
    }
}

TEST(RoadBuilders, SoundRoads)
{
    for (const char *language : {"de", "en", "fa"}) {
        const auto roads = RoadBuilders::soundLevels(language);
        const auto &topics = SpeakProfile::topicsFor(language);
        // Has to stop the test on a mismatch, because the loop uses the index of one list to read
        // the other.
        ASSERT_EQ(roads.size(), topics.size()) << language;
        for (std::size_t i = 0; i < roads.size(); ++i) {
            EXPECT_EQ(roads[i].id, topics[i].id);
            EXPECT_EQ(roads[i].subtitle, topics[i].subtitle);
            EXPECT_EQ(roads[i].words, topics[i].words());
            EXPECT_EQ(roads[i].assessable, topics[i].assessable);
            EXPECT_EQ(roads[i].focusSounds, RoadFocus::soundPairFocus(topics[i].id));
        }
    }
}

TEST(RoadBuilders, SuggestedWords)
{
    const Vocabulary v = vocabulary(8);
    SeededGenerator random(1);
    // Fewer words than the limit are returned in full, with no minimum of five as for a road.
    EXPECT_EQ(asSet(RoadBuilders::suggestedWords(&v, "shop", 10, random)), asSet({"Haus", "Tisch", "Quatsch"}));
    EXPECT_EQ(RoadBuilders::suggestedWords(&v, std::nullopt, 10, random).size(), 10u); // 8 + 4 + 3 words
    // An unknown topic falls back to the words of all lessons, 15 here, the same as no topic.
    EXPECT_EQ(RoadBuilders::suggestedWords(&v, "nope", 100, random).size(), 15u);
    // A known topic without words does not fall back, so an empty result must be expected even
    // with a full vocabulary.
    EXPECT_TRUE(RoadBuilders::suggestedWords(&v, "empty", 10, random).empty());
    EXPECT_TRUE(RoadBuilders::suggestedWords(nullptr, std::nullopt, 10, random).empty());
}

// The draws shuffle references to the words, not the words: a seed still gives what shuffling
// the words themselves gave, and leaves the generator where that left it for the next draw.
TEST(RoadBuilders, DrawsFollowTheSeedAsAShuffleOfTheWords)
{
    const Vocabulary v = vocabulary(30);
    for (const std::uint64_t seed : {1u, 7u, 2026u}) {
        // Two generators start from the same seed: one goes through the builders, the other
        // through plain shuffles. Each builder call must be matched by one shuffle in the same
        // order, or the two drift apart.
        SeededGenerator random(seed);
        SeededGenerator expected(seed);
        // Takes the words by value because it shuffles them in place, but uses the generator by
        // reference, so its state carries over to the next draw.
        const auto shuffledFirst = [&](std::vector<std::string> words, std::size_t count) {
            shuffleWith(words, expected);
            // Without the minimum, resize would pad a short list with empty strings.
            words.resize(std::min(words.size(), count));
            return words;
        };

        const auto level = RoadBuilders::randomWordsLevel(CEFRLevel::a1, v, random, plain);
        ASSERT_TRUE(level);
        // The shuffle starts from the order that levelWords returns, so changing that order
        // changes the words drawn for every seed.
        EXPECT_EQ(level->words, shuffledFirst(RoadBuilders::levelWords(v, CEFRLevel::a1), 10)) << seed;

        const auto farmRoad = RoadBuilders::topicLevel(*v.topic("farm"), random);
        ASSERT_TRUE(farmRoad);
        std::vector<std::string> farm;
        // Joins the lessons in their order within the topic, since the same shuffle over another
        // starting order gives other words.
        for (const Lesson &lesson : v.topic("farm")->lessons)
            farm.insert(farm.end(), lesson.words.begin(), lesson.words.end());
        EXPECT_EQ(farmRoad->words, shuffledFirst(farm, 10)) << seed;

        std::vector<std::string> all;
        for (const Lesson &lesson : v.lessons())
            all.insert(all.end(), lesson.words.begin(), lesson.words.end());
        // The third draw in a row: it also fails if an earlier builder took more or fewer random
        // numbers than the shuffle of its words.
        EXPECT_EQ(RoadBuilders::suggestedWords(&v, std::nullopt, 12, random), shuffledFirst(all, 12)) << seed;
    }
}
