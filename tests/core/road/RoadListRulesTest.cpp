/*
 * Checks the rules behind the road list (level order, level rows, previews, focus topics) and the
 * handling of the words a learner types for an own road. The level rows are counted from a small
 * vocabulary built here, the focus topics from the real German sound profile, and the rest from
 * literal tables. Typed text goes through parse, and the results of append and canSave follow the
 * same splitting and repeat rules, so a change to parsing shows up in several tests.
 */
#include <gtest/gtest.h>

#include "core/road/CustomRoadWords.h"
#include "core/road/RoadListRules.h"
#include "core/sounds/SpeakProfile.h"

using namespace quendal;

namespace {

using Words = std::vector<std::string>;

// An empty level makes a word that has an entry but belongs to no level's count.
VocabEntry levelEntry(const std::string &word, std::optional<CEFRLevel> level)
{
    VocabEntry e;
    e.word = word;
    e.level = level;
    return e;
}

// One world: lesson 1 holds four A1 words and "Haus" (B1), lesson 2 holds "Haus" again, four more
// B1 words and "Tisch" (no level) and "Quatsch" (no entry).
Vocabulary vocabulary()
{
    Vocabulary::Entries entries;
    for (const char *w : {"a0", "a1", "a2", "a3"})
        entries.emplace(w, levelEntry(w, CEFRLevel::a1));
    for (const char *w : {"Haus", "b1", "b2", "b3"})
        entries.emplace(w, levelEntry(w, CEFRLevel::b1));
    entries.emplace("Tisch", levelEntry("Tisch", std::nullopt));
    // "Haus" has a single entry but stands in both lessons, which is what tells counting per
    // lesson from counting distinct words.
    Topic topic{"home", "house", "Zuhause", "Home",
                {Lesson{"home-1", "home", 1, {"a0", "a1", "a2", "a3", "Haus"}},
                 Lesson{"home-2", "home", 2, {"Haus", "b1", "b2", "b3", "Tisch", "Quatsch"}}}};
    return Vocabulary({ThemeWorld{"house", "Haus", "House", {topic}}}, std::move(entries), {});
}

} // namespace

TEST(RoadListRules, TheLearnersLevelLeadsAndTheOthersFollowInOrder)
{
    // The stored level moves to the front and the others keep their rising order. The match is
    // exact, so "b1" in small letters and an empty string both fall back to A1.
    const struct {
        std::string stored;
        std::vector<CEFRLevel> order;
    } cases[] = {
        {"B1", {CEFRLevel::b1, CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b2, CEFRLevel::c1}},
        {"C1", {CEFRLevel::c1, CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2}},
        {"A1", {CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1}},
        {"b1", {CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1}}, // no level: A1
        {"", {CEFRLevel::a1, CEFRLevel::a2, CEFRLevel::b1, CEFRLevel::b2, CEFRLevel::c1}},
    };
    for (const auto &c : cases) {
        const CEFRLevel learner = RoadListRules::learnerLevel(c.stored);
        // Sorting starts from kAllLevels back to front, so the expected order has to come from
        // levelOrder. It serves as std::sort's less-than and must therefore be a strict ordering,
        // false for a level against itself.
        std::vector<CEFRLevel> levels(kAllLevels.rbegin(), kAllLevels.rend());
        std::sort(levels.begin(), levels.end(), [&](CEFRLevel a, CEFRLevel b) { return RoadListRules::levelOrder(a, b, learner); });
        EXPECT_EQ(levels, c.order) << "learner level " << c.stored;
    }
}

TEST(RoadListRules, ALevelIsListedOnlyWithFiveLessonWordsCountingRepeatsPerLesson)
{
    const Vocabulary v = vocabulary();
    // A1: four words, no row. B1: "Haus" in two lessons counts twice: 5, a row.
    EXPECT_EQ(RoadListRules::levelWordCount(v, CEFRLevel::a1), 4u);
    // Lesson 1 gives one ("Haus") and lesson 2 four ("Haus", b1, b2, b3). Counted as distinct
    // words it would be 4, and the B1 row would vanish.
    EXPECT_EQ(RoadListRules::levelWordCount(v, CEFRLevel::b1), 5u);
    // The last field of a row is true when the row is the learner's own level. An A2 learner gets
    // no A2 row, since no word here has that level. Without a vocabulary the list is empty.
    EXPECT_EQ(RoadListRules::levelRows(&v, CEFRLevel::a2),
              (std::vector<RoadListRules::LevelRow>{{CEFRLevel::b1, 5, false}}));
    EXPECT_EQ(RoadListRules::levelRows(&v, CEFRLevel::b1),
              (std::vector<RoadListRules::LevelRow>{{CEFRLevel::b1, 5, true}}));
    EXPECT_TRUE(RoadListRules::levelRows(nullptr, CEFRLevel::a1).empty());
}

TEST(RoadListRules, AnOwnRoadShowsItsFirstFourWords)
{
    // The fifth and sixth words are cut without any mark that more follow.
    EXPECT_EQ(RoadListRules::ownRoadPreview({"a", "b", "c", "d", "e", "f"}), "a, b, c, d");
    EXPECT_EQ(RoadListRules::ownRoadPreview({"Topf", "Pfanne"}), "Topf, Pfanne");
    EXPECT_EQ(RoadListRules::ownRoadPreview({}), "");
}

TEST(RoadListRules, OnlyAssessableSoundTopicsMayBeAFocus)
{
    const std::vector<SoundTopic> &all = SpeakProfile::topicsFor("de");
    const std::vector<SoundTopic> focus = RoadListRules::focusTopics(all);
    ASSERT_FALSE(focus.empty());
    EXPECT_LT(focus.size(), all.size()) << "the German profile has listening topics too";
    auto next = all.begin();
    for (const SoundTopic &t : focus) {
        EXPECT_TRUE(t.assessable) << t.id;
        // The search goes on from the last match and does not restart, so a topic that stands
        // earlier in the profile is not found again. With A, B, C in the profile, a focus list of
        // C, A would fail at A.
        next = std::find_if(next, all.end(), [&](const SoundTopic &a) { return a.id == t.id; });
        ASSERT_NE(next, all.end()) << t.id << " out of the profile's order";
    }
}

TEST(CustomRoadWords, ParsingSplitsTrimsAndDropsEmptyLongAndRepeatedPieces)
{
    const std::string forty(40, 'x');
    const std::string fortyOne(41, 'y');
    // Newline, comma and semicolon separate. Repeats are found without regard to case and the
    // first spelling stays, so "TOPF" goes and "Topf" remains. Folding case does not turn ß into
    // ss: "straße" repeats "Straße", but "STRASSE" is a word of its own. A piece may have 40
    // letters, not 41.
    const struct {
        std::string text;
        Words words;
    } cases[] = {
        {"Topf\n\n  pfanne ;Teller, TOPF\r\nGabel", {"Topf", "pfanne", "Teller", "Gabel"}},
        {"Haus Maus", {"Haus Maus"}}, // blanks do not separate
        {forty + "," + fortyOne, {forty}},
        {"Straße,STRASSE,straße", {"Straße", "STRASSE"}},
        {"  ,;\n", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomRoadWords::parse(c.text), c.words) << c.text;

    std::string many;
    for (int i = 0; i < 35; ++i)
        many += "w" + std::to_string(i) + "\n";
    // Of the 35 words the first 30 stay and the rest are dropped.
    const Words thirty = CustomRoadWords::parse(many);
    ASSERT_EQ(thirty.size(), 30u);
    EXPECT_EQ(thirty.front(), "w0");
    EXPECT_EQ(thirty.back(), "w29");
}

TEST(CustomRoadWords, AddingWordsTidiesTheTextOrLeavesItExactlyAsTyped)
{
    // "pfanne" is already in the text and "teller" repeats "Teller" within the added words, so two
    // words are new. The whole text is then rewritten, one word to a line.
    EXPECT_EQ(CustomRoadWords::append(" Topf , Pfanne", {"pfanne", "Teller", "Gabel", "teller"}),
              std::optional<std::string>("Topf\nPfanne\nTeller\nGabel"));
    // Nothing new: the text stays as typed, spaces and all.
    EXPECT_EQ(CustomRoadWords::append(" Topf , Pfanne", {"TOPF", "pfanne"}), std::nullopt);
    EXPECT_EQ(CustomRoadWords::append("Topf", {}), std::nullopt);
    EXPECT_EQ(CustomRoadWords::append("", {"Topf"}), std::optional<std::string>("Topf"));
    // The saved phrases are left out of what is added.
    EXPECT_EQ(CustomRoadWords::singleWords({"Tisch", "guten Morgen", "Stuhl"}), (Words{"Tisch", "Stuhl"}));
}

TEST(CustomRoadWords, SavingNeedsANameAndTwoWords)
{
    // The name must hold more than blanks and tabs, and the text must parse to two different
    // words; "Topf, topf" comes down to one.
    const struct {
        std::string name;
        std::string text;
        bool canSave;
    } cases[] = {
        {"Kitchen", "Topf, Pfanne", true},
        {" \t ", "Topf, Pfanne", false},
        {"Kitchen", "Topf", false},
        {"Kitchen", "Topf, topf", false},
        {"\nKitchen", "Topf\nPfanne", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CustomRoadWords::canSave(c.name, c.text), c.canSave) << c.name << " / " << c.text;
    EXPECT_EQ(CustomRoadWords::trimmedName("\t Kitchen words  "), "Kitchen words");
    // Blanks and tabs are trimmed from the ends, newlines are not.
    EXPECT_EQ(CustomRoadWords::trimmedName("\nKitchen\n"), "\nKitchen\n");
}
