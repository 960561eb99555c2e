// The Words tab's view model over the real stores: rows that follow every store change, the
// filter and search, the counts, the own-lesson and own-practice sections, the empty states and
// the one-shot launch sheet.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/words/WordsViewModel.h"
#include "tests/app/words/WordsTestSupport.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Reads one role from each row through get(), in row order, so comparing the result with a list
// checks the order of the rows as well as which words are there.
QStringList column(const RecordListModel &model, const char *role = "word")
{
    QStringList values;
    for (int i = 0; i < model.count(); ++i)
        values << model.get(i).value(role).toString();
    return values;
}

// Members are destroyed in reverse order, which the pointers between them rely on: the testers go
// before the model they watch, and the model before the rig whose stores it was handed. With Fatal
// reporting, a wrong row signal from either list aborts the test program instead of failing one
// expectation.
class WordsViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // vocabulary that did not load.
        ASSERT_TRUE(rig.loaded);
        model.setStores(&rig.stores);
    }

    WordsRig rig;
    WordsViewModel model;
    QAbstractItemModelTester wordsTester{model.words(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester dictionaryTester{model.dictionary(), QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(WordsViewModelTest, RowsFollowEveryStoreChange)
{
    EXPECT_EQ(model.emptyState(), WordsViewModel::EmptyState::Other);
    EXPECT_EQ(model.emptyDetail(), "Finish a lesson on the Learn tab: its words then show up here with article, "
                                   "translation and when they come back.");
    // Tisch fell due a day ago and apfel comes back in two days, so one row of each kind is
    // listed. Zug is an own word with no review state.
    rig.review("tisch", 2, -1);
    rig.review("apfel", 5, 2);
    rig.own({"Zug"});

    // The own word leads, ahead of both words in review.
    EXPECT_EQ(column(*model.words()), (QStringList{"zug", "apfel", "tisch"}));
    EXPECT_EQ(model.wordsHeader(), "3 words");
    const QVariantMap tisch = model.words()->get(2);
    EXPECT_EQ(tisch.value("meaning").toString(), "table");
    EXPECT_TRUE(tisch.value("reviewed").toBool());
    EXPECT_EQ(tisch.value("box").toInt(), 2);
    EXPECT_TRUE(tisch.value("due").toBool());
    const QVariantMap zug = model.words()->get(0);
    EXPECT_EQ(zug.value("meaning").toString(), "train") << "no translation: the gloss";
    EXPECT_FALSE(zug.value("reviewed").toBool()) << "shows \"new\"";
    EXPECT_FALSE(model.words()->get(1).value("due").toBool());

    // The clock passes apfel's due date: the next look (the list comes back) marks it due.
    rig.env.time().advance(std::chrono::hours(49));
    // Apfel was due after 48 hours, so 49 hours put it one hour past. Moving the clock changes no
    // store, hence the explicit refresh().
    model.refresh();
    EXPECT_TRUE(model.words()->get(1).value("due").toBool());

    rig.learning->resetWord("tisch");
    EXPECT_EQ(column(*model.words()), (QStringList{"zug", "apfel"}));
    // Only apfel is left in review and it is now due; zug, never reviewed, does not count.
    EXPECT_EQ(model.dueCount(), 1);
    // Added as "Zug", removed by its lower-case key.
    rig.wordList->remove("zug");
    EXPECT_EQ(column(*model.words()), QStringList{"apfel"});
    EXPECT_EQ(model.wordsHeader(), "1 word");
    EXPECT_EQ(model.ownCount(), 0);
}

TEST_F(WordsViewModelTest, FilterAndSearchNarrowTheListAndTheDictionaryFillsIn)
{
    rig.review("haus", 1, 1);
    rig.own({"Rathaus"});
    QSignalSpy filterChanged(&model, &WordsViewModel::filterChanged);

    model.setSearch("ha");
    // The search ignores case and matches inside a word: "ha" finds both the start of Haus and the
    // middle of Rathaus.
    EXPECT_EQ(column(*model.words()), (QStringList{"rathaus", "haus"}));
    EXPECT_EQ(model.dictionary()->count(), 0) << "both are listed already";
    // Index 4 is the last of the five labels checked at the end of this test.
    model.chooseFilter(4);
    EXPECT_EQ(model.filterValue(), WordsViewModel::Filter::Mine);
    EXPECT_EQ(filterChanged.count(), 1);
    EXPECT_EQ(column(*model.words()), QStringList{"rathaus"});
    // Haus is in review but not an own word, so the filter drops it from the list and the
    // dictionary takes it up, still with its review state.
    EXPECT_EQ(column(*model.dictionary()), QStringList{"Haus"}) << "the vocabulary's spelling";
    EXPECT_EQ(model.dictionary()->get(0).value("meaning").toString(), "house");
    EXPECT_TRUE(model.dictionary()->get(0).value("reviewed").toBool());

    model.setFilterValue(WordsViewModel::Filter(7));
    EXPECT_EQ(model.filter(), WordsFilter::mine) << "an unknown filter is refused";
    model.setFilter(WordsFilter::due);
    model.setSearch("");
    // Haus, the one word in review, is due only tomorrow, which leaves this filter with no rows.
    EXPECT_EQ(model.emptyState(), WordsViewModel::EmptyState::Due);
    EXPECT_EQ(model.emptyTitle(), "Nothing due right now");
    EXPECT_EQ(model.emptyDetail(), "");
    // A search that finds nothing says so under any filter, not that the filter is empty.
    for (const WordsFilter filter : {WordsFilter::due, WordsFilter::all, WordsFilter::mine}) {
        model.setFilter(filter);
        // The blanks around the search text are trimmed before it is quoted in the detail.
        model.setSearch(" zz ");
        EXPECT_EQ(model.emptyState(), WordsViewModel::EmptyState::NoMatch);
        EXPECT_EQ(model.emptyTitle(), "No matches");
        EXPECT_EQ(model.emptySymbol(), "magnifyingglass");
        EXPECT_EQ(model.emptyDetail(), "No word or translation matches “zz”.");
    }
    model.setFilter(WordsFilter::due);
    EXPECT_EQ(model.filterLabels(), (QStringList{"All", "Due", "Learning", "Mastered", "Mine"}));
    EXPECT_EQ(model.searchPrompt(), "Search German or translation");
}

TEST_F(WordsViewModelTest, OwnSectionsAndEmptyStatesFollowFilterAndWords)
{
    struct Case {
        WordsFilter filter;
        int ownWords;       // new own words added
        bool ownLesson;
        QString lessonTitle;
        bool ownPractice;
        WordsViewModel::EmptyState empty;
    };
    using Empty = WordsViewModel::EmptyState;
    // The title counts the new own words up to ten, so 12 give "Learn 10", and it keeps that text
    // even where the filter hides the section. The lesson shows under mine and all once there is a
    // new own word; practice needs mine and at least two own words, as the rows with one and two
    // show.
    const Case cases[] = {
        {WordsFilter::mine, 0, false, "Learn 0 new own words", false, Empty::Mine},
        {WordsFilter::mine, 1, true, "Learn 1 new own word", false, Empty::None},
        {WordsFilter::mine, 2, true, "Learn 2 new own words", true, Empty::None},
        {WordsFilter::all, 12, true, "Learn 10 new own words", false, Empty::None},
        {WordsFilter::due, 12, false, "Learn 10 new own words", false, Empty::Due},
        {WordsFilter::learning, 3, false, "Learn 3 new own words", false, Empty::Other},
        {WordsFilter::mastered, 3, false, "Learn 3 new own words", false, Empty::Other},
    };
    for (const Case &c : cases) {
        // Empties the list so that each case counts its own words only. Nothing is in review yet,
        // so each word added is new.
        rig.wordList->setWords({});
        std::vector<std::string> words;
        for (int i = 1; i <= c.ownWords; ++i)
            words.push_back("Wort" + std::to_string(i));
        rig.own(words);
        model.setFilter(c.filter);
        const std::string label = rawValue(c.filter).toStdString() + " with " + std::to_string(c.ownWords);
        EXPECT_EQ(model.showsOwnLesson(), c.ownLesson) << label;
        EXPECT_EQ(model.ownLessonTitle(), c.lessonTitle) << label;
        EXPECT_EQ(model.showsOwnPractice(), c.ownPractice) << label;
        EXPECT_EQ(model.emptyState(), c.empty) << label;
    }
    // Every own word in review: no lesson to offer.
    model.setFilter(WordsFilter::mine);
    // The three own words of the last case are still in the list; putting them in review leaves
    // none that is new.
    for (const SavedWord &word : rig.wordList->words())
        rig.review(word.text, 1);
    EXPECT_FALSE(model.showsOwnLesson());
    // The words themselves are still listed under mine, so there is no empty state to title.
    EXPECT_EQ(model.emptyTitle(), "");
}

TEST_F(WordsViewModelTest, OwnLessonAndPracticeTakeTheWordsAsStored)
{
    rig.own({"Zug", "Rathaus"});
    rig.review("zug", 1);
    // Zug is left out because it is in review, found under "zug" whatever the spelling in the
    // list.
    const QVariantMap lesson = model.ownLesson();
    EXPECT_EQ(lesson.value("words").toStringList(), QStringList{"Rathaus"});
    // The id carries the current second; the test clock stands still between the two readings, so
    // they agree.
    EXPECT_EQ(lesson.value("id").toString(), QStringLiteral("own-%1").arg(qint64(rig.now().unixSeconds())));
    EXPECT_EQ(lesson.value("topic").toString(), "own");
    EXPECT_EQ(lesson.value("number").toInt(), 1);
    // Unlike the lesson, practice also takes the word in review, and the newest own word comes
    // first.
    EXPECT_EQ(model.ownPracticeWords(), (QStringList{"Rathaus", "Zug"}));
}

TEST_F(WordsViewModelTest, LaunchSheetOpensOnceAndImportShowsTheOwnWords)
{
    struct Case {
        const char *setting;
        int adds, imports;
    };
    for (const Case c : {Case{"add", 1, 0}, Case{"import", 0, 1}, Case{"other", 0, 0}}) {
        // Fresh hooks for each case; otherwise the first case would use up the launch sheet for
        // the others.
        LaunchHooks launch;
        rig.env.settings().setValue(WordsViewModel::kLaunchSheetKey, c.setting);
        // Both models share one LaunchHooks, as a tab and its later rebuild do. The flag in it,
        // not one in the model, keeps the second model quiet.
        WordsViewModel first, rebuilt;
        first.setLaunchHooks(launch, rig.env.settings());
        rebuilt.setLaunchHooks(launch, rig.env.settings());
        // The spies have to be in place before appear(), which is what sends the requests.
        QSignalSpy adds(&first, &WordsViewModel::addWordRequested), imports(&first, &WordsViewModel::createWithAiRequested);
        QSignalSpy laterAdds(&rebuilt, &WordsViewModel::addWordRequested);
        first.appear();
        first.appear();
        rebuilt.appear();
        EXPECT_EQ(adds.count(), c.adds) << c.setting;
        EXPECT_EQ(imports.count(), c.imports) << c.setting;
        EXPECT_EQ(laterAdds.count(), 0) << "a rebuilt tab never looks again";
        // Set for "other" too: a value that opens nothing still uses up the one look.
        EXPECT_TRUE(launch.wordsSheetApplied);
    }

    QSignalSpy filterChanged(&model, &WordsViewModel::filterChanged);
    // The fixture's model starts under another filter, so the switch to mine is signalled exactly
    // once.
    model.importSaved();
    EXPECT_EQ(model.filter(), WordsFilter::mine);
    EXPECT_EQ(model.filterIndex(), 4);
    EXPECT_EQ(filterChanged.count(), 1);
}

} // namespace
