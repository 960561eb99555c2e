// What the Words tab lists, over the real stores: each filter's words and their order (own words
// first under "all", code-point order, earliest due first), the search over spelling, translation
// and gloss, the dictionary matches without repeats, the four counts and the own-words lesson.
#include <gtest/gtest.h>

#include "app/words/WordsListing.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

using List = std::vector<std::string>;

// Review states of every kind: overdue, due exactly now, not yet due, box 0, mastered; own words
// of which one is also in review.
class WordsListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.loaded);
        rig.review("zebra", 2, -2);
        rig.review("apfel", 4, -1);
        rig.review("tisch", 3, 0);
        rig.review("ärger", 1, 3);
        rig.review("haus", 0, -5);
        rig.own({"Zug", "Tisch", "Rathaus"});
    }

    List words(WordsFilter filter, const QString &search = {}) const
    {
        return WordsListing::words(filter, rig.learning->words(), rig.wordList->words(), rig.vocabulary.get(), search,
                                   rig.now());
    }

    WordsRig rig;
};

TEST_F(WordsListingTest, EachFilterListsItsWordsInItsOrder)
{
    const std::pair<WordsFilter, List> cases[] = {
        // Own words lower-cased and newest first; the review keys after them, "ä" after "z"; the
        // own word also in review keeps its place at the top.
        {WordsFilter::all, {"rathaus", "tisch", "zug", "apfel", "haus", "zebra", "ärger"}},
        // Earliest due first; due exactly now counts; box 0 is never due.
        {WordsFilter::due, {"zebra", "apfel", "tisch"}},
        {WordsFilter::learning, {"tisch", "zebra", "ärger"}},
        {WordsFilter::mastered, {"apfel"}},
        {WordsFilter::mine, {"rathaus", "tisch", "zug"}},
    };
    for (const auto &[filter, expected] : cases)
        EXPECT_EQ(words(filter), expected) << rawValue(filter).toStdString();
}

TEST_F(WordsListingTest, SearchLooksAtSpellingThenTranslationElseGloss)
{
    const std::pair<QString, List> cases[] = {
        {"  HAUS ", {"rathaus", "haus"}},   // trimmed and lower-cased; inside the spelling too
        {"table", {"tisch"}},               // the translation
        {"rain", {"zug"}},                  // no translation: the gloss
        {"desk", {}},                       // a translation hides the gloss
        {"town", {"rathaus"}},
        {"z", {"zug", "zebra"}},            // one letter narrows the list
        {"ä", {"ärger"}},                   // no folding of diacritics
        {"nothing", {}},
    };
    for (const auto &[search, expected] : cases)
        EXPECT_EQ(words(WordsFilter::all, search), expected) << search.toStdString();
    EXPECT_EQ(words(WordsFilter::mine, "s"), (List{"rathaus", "tisch"})) << "the filter's list is searched";
}

TEST_F(WordsListingTest, DictionaryMatchesSkipListedWordsAndShortQueries)
{
    const auto dictionary = [&](const QString &search, WordsFilter filter) {
        return WordsListing::dictionary(rig.vocabulary.get(), search, words(filter, search));
    };
    // "haus" and "rathaus" are listed under "all": nothing is repeated.
    EXPECT_EQ(dictionary("ha", WordsFilter::all), QStringList{});
    // Under "due" neither is listed: both come, in the vocabulary's spelling and order.
    EXPECT_EQ(dictionary("ha", WordsFilter::due), (QStringList{"Haus", "Rathaus"}));
    EXPECT_EQ(dictionary("h", WordsFilter::due), QStringList{}) << "one letter searches no dictionary";
    EXPECT_EQ(dictionary(" go ", WordsFilter::due), QStringList{"gehen"}) << "the translation is searched too";
    EXPECT_TRUE(WordsListing::dictionary(nullptr, "ha", {}).isEmpty());
}

TEST_F(WordsListingTest, CountsCoverTheWholeStore)
{
    const WordsListing::Stats stats = WordsListing::stats(rig.learning->words(), rig.wordList->words(), rig.now());
    // Box 0 counts nowhere; the own word in review counts as own and as learning.
    EXPECT_EQ(stats, (WordsListing::Stats{.due = 3, .learning = 3, .mastered = 1, .own = 3}));
}

TEST_F(WordsListingTest, OwnLessonTakesTheTenNewestNewOwnWords)
{
    EXPECT_EQ(WordsListing::newOwnWords(rig.learning->words(), rig.wordList->words()), (List{"Rathaus", "Zug"}))
        << "as stored; the own word in review is not new";

    List twelve;
    for (int i = 1; i <= 12; ++i)
        twelve.push_back("Wort" + std::to_string(i));
    rig.own(twelve);
    const List fresh = WordsListing::newOwnWords(rig.learning->words(), rig.wordList->words());
    ASSERT_EQ(fresh.size(), 14u);
    const Lesson lesson = WordsListing::ownLesson(fresh, Instant::fromUnixSeconds(1767225600.75));
    EXPECT_EQ(lesson.words, List(fresh.begin(), fresh.begin() + 10));
    EXPECT_EQ(lesson.words.front(), "Wort12");
    EXPECT_EQ(lesson.id, "own-1767225600");
    EXPECT_EQ(lesson.topic, "own");
    EXPECT_EQ(lesson.number, 1);
    EXPECT_EQ(WordsListing::ownLesson({"Zug"}, rig.now()).words, List{"Zug"});
}

} // namespace
