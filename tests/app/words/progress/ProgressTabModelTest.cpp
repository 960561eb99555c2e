/*
 * Checks the figures the progress tab derives from the vocabulary, learning and word progress
 * stores: shares per map region, tiles, world rows, the streak and the sounds with their flagged
 * words. Most tests fill the stores, build a model with modelOver() and read its properties and
 * list models; later store changes must reach the model by signal, while a turned day needs
 * another appear(). Item model testers watch the lists for wrong row signals along the way. The
 * launch hooks are state shared between models, which is how the settings sheet opens once per
 * process and not once per tab.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "support/QtPrinters.h"
#include "tests/app/words/progress/ProgressTestSupport.h"

using namespace quendal;
using namespace quendal::testing;
using Trend = WordProgressStore::Trend;

namespace {

// A model over the stores, as the tab makes it.
std::unique_ptr<ProgressTabModel> modelOver(ProgressStores &stores)
{
    auto model = std::make_unique<ProgressTabModel>();
    // The hooks and stores are set before appear(), so its first look finds them all. The model
    // gets plain pointers, so a test declares its stores ahead of the model and the model is
    // destroyed first.
    model->setLaunchHooks(stores.launch, stores.env.settings());
    model->setVocabulary(stores.vocabulary.get());
    model->setLearning(stores.learning.get());
    model->setWordProgress(stores.wordProgress.get());
    model->appear();
    return model;
}

// Returns the first row whose role reads as the given text. Without a match the map is empty, so
// the caller's expectation compares against an empty value instead of reading a row that does not
// exist.
QVariantMap rowWith(const RecordListModel &list, const QString &role, const QString &value)
{
    for (const QVariantMap &row : list.rows())
        if (row.value(role).toString() == value)
            return row;
    return {};
}

QStringList column(const RecordListModel &list, const QString &role)
{
    QStringList values;
    for (const QVariantMap &row : list.rows())
        values.append(row.value(role).toString());
    return values;
}

} // namespace

TEST(ProgressTabModel, MapTilesAndWorldRowsCountDuplicatesAndLetTheLaterWorldWin)
{
    ProgressStores stores;
    ASSERT_TRUE(stores.loaded);
    stores.review("boot", 2);  // learned; in both lake lessons
    stores.review("welle", 5); // mastered
    stores.review("Hallo", 4); // stored under "hallo": mastered, in no region
    stores.review("baum", 1);  // learned in the first forest only
    stores.review("ufer", 0);  // not in review yet
    // One lesson the vocabulary knows and one it does not: the lake row counts only water-2, the
    // lesson tile counts both.
    stores.learning->setLessons({{"water-2", {}}, {"retired-3", {}}});

    auto model = modelOver(stores);
    QAbstractItemModelTester tester(model->worlds(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // lake: Boot twice, Welle → 3 of 4; forest: the later world (nothing learned) replaces the
    // first (1 of 2); first-steps and empty name no region.
    const QVariantMap shares = model->regionShares();
    // A QVariantMap sorts its keys, so this is alphabetical order and not the order of the worlds.
    EXPECT_EQ(shares.keys(), (QStringList{"forest", "lake"}));
    EXPECT_DOUBLE_EQ(shares.value("lake").toDouble(), 0.75);
    EXPECT_DOUBLE_EQ(shares.value("forest").toDouble(), 0.0);

    // Boot, Welle, Hallo and Baum. The tile counts a word once, so Boot adds one here although it
    // fills two of the lake's four places; Ufer in box 0 adds nothing.
    EXPECT_EQ(model->learnedCount(), 4);
    // Welle in box 5 and Hallo in box 4; Boot in box 2 is learned but not mastered.
    EXPECT_EQ(model->masteredCount(), 2);
    EXPECT_EQ(model->lessonCount(), 2) << "every completed lesson, known to the vocabulary or not";

    EXPECT_EQ(column(*model->worlds(), "title"),
              (QStringList{"By the lake", "First steps", "In the forest", "Nothing yet", "Deep forest"}));
    // Two worlds share the id forest. The suffix on the later one keeps the keys unique, and the
    // rows are looked up by title below for the same reason.
    EXPECT_EQ(column(*model->worlds(), "key"), (QStringList{"lake", "first-steps", "forest", "empty", "forest#2"}));
    struct Case {
        const char *title;
        const char *lessons;
        double value;
        const char *words;
    };
    // Each row counts its own world, so the first forest still shows 1 of 2 although the later one
    // took over its region on the map. A world without words has the value 0.0 rather than the
    // result of dividing zero by zero.
    const Case cases[] = {
        {"By the lake", "1 of 2 lessons", 0.75, "3 of 4 words learned · 1 mastered"},
        {"First steps", "0 of 1 lessons", 0.5, "1 of 2 words learned · 1 mastered"},
        {"In the forest", "0 of 1 lessons", 0.5, "1 of 2 words learned · 0 mastered"},
        {"Nothing yet", "0 of 0 lessons", 0.0, "0 of 0 words learned · 0 mastered"},
        {"Deep forest", "0 of 1 lessons", 0.0, "0 of 3 words learned · 0 mastered"},
    };
    for (const Case &c : cases) {
        const QVariantMap row = rowWith(*model->worlds(), "title", c.title);
        EXPECT_EQ(row.value("lessonsText").toString(), c.lessons) << c.title;
        EXPECT_DOUBLE_EQ(row.value("value").toDouble(), c.value) << c.title;
        EXPECT_EQ(row.value("wordsText").toString(), c.words) << c.title;
        EXPECT_EQ(row.value("accessibleLabel").toString(),
                  QStringLiteral("%1, %2, %3").arg(c.title, c.lessons, c.words)) << c.title;
    }
}

TEST(ProgressTabModel, FiguresFollowTheStoresRowByRow)
{
    ProgressStores stores;
    ASSERT_TRUE(stores.loaded);
    auto model = modelOver(stores);
    QAbstractItemModelTester tester(model->worlds(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The spies start after the model's first appear(), so they see only what the later store
    // changes cause.
    QSignalSpy figures(model.get(), &ProgressTabModel::figuresChanged);
    QSignalSpy reset(model->worlds(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(model->worlds(), &QAbstractItemModel::dataChanged);

    // A lesson of the lake: its word enters review and the lesson counts, with no appear().
    stores.learning->completeLesson("water-1", {"Ufer"}, 3, stores.env.time().now());
    EXPECT_GT(figures.count(), 0);
    EXPECT_EQ(model->learnedCount(), 1);
    EXPECT_EQ(model->lessonCount(), 1);
    EXPECT_EQ(model->streak(), 1);
    // Ufer fills one of the lake's four word places: 1 / 4 = 0.25.
    EXPECT_DOUBLE_EQ(model->regionShares().value("lake").toDouble(), 0.25);
    EXPECT_EQ(rowWith(*model->worlds(), "id", "lake").value("lessonsText").toString(), "1 of 2 lessons");
    // A reset would make a view rebuild all its rows; the changed lesson and word counts have to
    // arrive as dataChanged.
    EXPECT_EQ(reset.count(), 0) << "rows change in place";
    EXPECT_GT(changed.count(), 0);

    // A store that goes away leaves the figures at zero.
    stores.learning.reset();
    // Has the model look again now that the learning store is destroyed. The lake row stays, with
    // 0 of 4, because its words come from the vocabulary, which is still there.
    model->appear();
    EXPECT_EQ(model->learnedCount(), 0);
    EXPECT_EQ(model->streak(), 0);
    EXPECT_EQ(rowWith(*model->worlds(), "id", "lake").value("wordsText").toString(), "0 of 4 words learned · 0 mastered");
}

TEST(ProgressTabModel, WithoutAVocabularyTheMapIsEmptyAndTheTilesStillCount)
{
    ProgressStores stores(false);
    stores.review("haus", 6);
    auto model = modelOver(stores);
    EXPECT_TRUE(model->regionShares().isEmpty());
    EXPECT_EQ(model->worlds()->count(), 0);
    // The tiles read the learning store alone: haus in box 6 is both learned and mastered, with no
    // vocabulary to look it up in.
    EXPECT_EQ(model->learnedCount(), 1);
    EXPECT_EQ(model->masteredCount(), 1);
}

TEST(ProgressTabModel, StreakCountsBackFromTodayOrYesterday)
{
    ProgressStores stores(false);
    auto model = modelOver(stores);
    // Moves the clock one day on without touching a store. The model hears nothing of that, so the
    // checks after an idle day call appear() first; marking a day reaches it without.
    const auto day = [&] { stores.env.time().advance(std::chrono::hours(24)); };
    const auto active = [&] { stores.learning->markDay(stores.env.time().now()); };

    active();
    day();
    active();
    day();
    active();
    EXPECT_EQ(model->streak(), 3) << "today and the two days before";
    day();
    model->appear(); // the day has turned while the tab was away
    EXPECT_EQ(model->streak(), 3) << "not yet today: counted from yesterday";
    day();
    model->appear();
    // Two idle days lie between now and the last marked day, so the three earlier days no longer
    // count.
    EXPECT_EQ(model->streak(), 0) << "neither today nor yesterday";
    active();
    day();
    active();
    day();
    model->appear();
    // Days 5 and 6 are marked and today is day 7. Counting back from day 6 stops at day 4, which
    // was left out, so the first three days are not added.
    EXPECT_EQ(model->streak(), 2) << "yesterday and the day before";
}

TEST(ProgressTabModel, SoundsListTheFirstEightWithTheirWordsAndTrends)
{
    ProgressStores stores(false);
    // Twelve sounds; word j flags the sounds 0…11−j, so sound k has 12 − k words.
    const std::vector<std::string> sounds{"a", "e", "i", "o", "u", "y", "ø", "ʁ", "ç", "x", "ʃ", "ŋ"};
    for (int j = 0; j < 12; ++j)
        stores.attempt("Wort" + std::to_string(j), std::vector<std::string>(sounds.begin(), sounds.end() - j));
    auto model = modelOver(stores);
    QAbstractItemModelTester tester(model->sounds(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Twelve sounds are flagged but the list is cut to the eight with the most words, from 12
    // words for the first down to 5 for the eighth.
    ASSERT_EQ(model->sounds()->count(), 8);
    EXPECT_EQ(column(*model->sounds(), "sound"), (QStringList{"a", "e", "i", "o", "u", "y", "ø", "ʁ"}));
    EXPECT_EQ(column(*model->sounds(), "countText"),
              (QStringList{"12 words", "11 words", "10 words", "9 words", "8 words", "7 words", "6 words", "5 words"}));
    // The row keeps the phonetic symbol in "sound" and shows the learner a spelling in "label".
    EXPECT_EQ(rowWith(*model->sounds(), "sound", "y").value("label").toString(), "ü");
    // The words of a sound: the most recent attempt first.
    RecordListModel *r = model->soundWords("ʁ");
    ASSERT_NE(r, nullptr);
    // The row hands out the same list object that soundWords() returns, not a copy.
    EXPECT_EQ(rowWith(*model->sounds(), "sound", "ʁ").value("words").value<QObject *>(), r);
    // This is sound k = 7, flagged by the words j = 0 to 4. Wort4 was attempted last and so comes
    // first.
    EXPECT_EQ(column(*r, "word"), (QStringList{"Wort4", "Wort3", "Wort2", "Wort1", "Wort0"}));
    // Each word has a single attempt, so there is no earlier one to compare with and all five show
    // the symbol for new.
    EXPECT_EQ(column(*r, "symbol"), QStringList(5, "sparkles"));
    EXPECT_EQ(model->soundWords("ç"), nullptr) << "the ninth sound is not listed";
}

TEST(ProgressTabModel, AWordShowsItsNewTrendAndLeavesOnceClean)
{
    ProgressStores stores(false);
    stores.attempt("Haus", {"aʊ"});
    stores.attempt("Rad", {"ʁ", "aʊ"});
    stores.attempt("Tür", {"ʁ"}, 1);
    stores.attempt("Tür", {"ʁ"}, 2); // worse: one uncertain sound more
    auto model = modelOver(stores);
    QAbstractItemModelTester outer(model->sounds(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    RecordListModel *r = model->soundWords("ʁ");
    ASSERT_NE(r, nullptr);
    // Held by pointer so that it can be destroyed before the list it watches, which happens near
    // the end of this test.
    auto inner = std::make_unique<QAbstractItemModelTester>(r, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Tür was attempted after Rad, and its two attempts make one row.
    EXPECT_EQ(column(*r, "word"), (QStringList{"Tür", "Rad"}));
    EXPECT_EQ(column(*r, "symbol"), (QStringList{"arrow.down.right", "sparkles"}));
    EXPECT_EQ(rowWith(*r, "word", "Tür").value("accessibleLabel").toString(), "Tür, worse");

    // Practising from the list: the session holds the one word, and back on the list the word
    // shows how the new attempt compares.
    QSignalSpy requested(model.get(), &ProgressTabModel::practiceWordRequested);
    model->practise("Tür");
    EXPECT_EQ(model->session(), QStringList{"Tür"});
    ASSERT_EQ(requested.count(), 1);
    EXPECT_EQ(requested.at(0).at(0).toString(), "Tür");
    // The uncertain sounds fall from two to none while the flagged sound stays the same, which is
    // enough for a better trend.
    EXPECT_EQ(stores.attempt("Tür", {"ʁ"}, 0), Trend::better);
    model->endSession();
    EXPECT_TRUE(model->session().isEmpty());
    // Since the list object survives the update, the tester and a page showing it stay attached
    // and only the rows change.
    EXPECT_EQ(model->soundWords("ʁ"), r) << "a sound that stays keeps its list";
    EXPECT_EQ(column(*r, "symbol"), (QStringList{"arrow.up.right", "sparkles"}));
    stores.attempt("Rad", {"ʁ", "aʊ"});
    // The second attempt flags the same sounds as the first, so neither is better.
    EXPECT_EQ(rowWith(*r, "word", "Rad").value("symbol").toString(), "equal");

    // A clean latest attempt takes the word off every sound, earlier flags notwithstanding.
    stores.attempt("Rad", {});
    EXPECT_EQ(column(*r, "word"), QStringList{"Tür"});
    // Rad was flagged for this sound as well and has left it too; Haus remains because its own
    // latest attempt still flags it.
    EXPECT_EQ(column(*model->soundWords("aʊ"), "word"), QStringList{"Haus"});
    stores.attempt("Haus", {});
    // Haus was the last word here, and a sound without words is no longer listed.
    EXPECT_EQ(model->soundWords("aʊ"), nullptr);
    inner.reset(); // the list goes with its sound
    stores.attempt("Tür", {});
    EXPECT_EQ(model->sounds()->count(), 0) << "no flagged sound: the section goes";
}

TEST(ProgressTabModel, SoundLabelsFollowTheVocabularysLanguage)
{
    ProgressStores stores(false);
    stores.attempt("Dach", {"x"});
    // The language of the vocabulary the tab shows names the sounds, not the stored learning
    // language (another one here).
    struct Case {
        LearnLanguage language;
        const char *stored;
        const char *label;
    };
    // The stored language is the opposite one in both cases, so a label taken from the setting
    // would be the wrong one. The same symbol has a different name in each language.
    const Case cases[] = {{LearnLanguage::de, "fa", "ach sound (ch)"}, {LearnLanguage::fa, "de", "kh (خ)"}};
    for (const Case &c : cases) {
        stores.env.settings().setValue(QStringLiteral("learnLanguage"), QString::fromLatin1(c.stored));
        // Declared before the model, which keeps a pointer to it, and so destroyed after it. Only
        // its language matters here, so the test does not wait for it to load.
        VocabularyStore vocabulary(stores.env.settings(), c.language, VocabularyStore::Setup{QStringList{}, {}});
        ProgressTabModel model;
        model.setVocabulary(&vocabulary);
        model.setLearning(stores.learning.get());
        model.setWordProgress(stores.wordProgress.get());
        model.appear();
        // One sound is flagged, so row 0 is the row for it.
        EXPECT_EQ(model.sounds()->get(0).value("label").toString(), QString::fromUtf8(c.label)) << c.stored;
    }
}

TEST(ProgressTabModel, TheSheetHookOpensTheSettingsOncePerProcess)
{
    ProgressStores stores(false);
    // How often a new tab's model asks for the sheet on its first appearance and one more.
    const auto asks = [&stores] {
        ProgressTabModel model;
        model.setLaunchHooks(stores.launch, stores.env.settings());
        model.setVocabulary(stores.vocabulary.get());
        model.setLearning(stores.learning.get());
        model.setWordProgress(stores.wordProgress.get());
        QSignalSpy asked(&model, &ProgressTabModel::voiceSettingsRequested);
        model.appear();
        model.appear();
        return asked.count();
    };
    struct Case {
        const char *hook; // nullptr: not set
        bool opens;
    };
    // The value has to match exactly: "Settings" with a capital opens nothing.
    for (const Case c : {Case{nullptr, false}, Case{"other", false}, Case{"Settings", false}, Case{"settings", true}}) {
        // Fresh hooks stand for a new process; without them an earlier case could decide the
        // result of the next.
        stores.launch = {};
        if (c.hook)
            stores.env.settings().setValue(QString::fromLatin1(ProgressTabModel::kSheetHookKey), QString::fromLatin1(c.hook));
        else
            stores.env.settings().remove(QString::fromLatin1(ProgressTabModel::kSheetHookKey));
        EXPECT_EQ(asks(), c.opens ? 1 : 0) << (c.hook ? c.hook : "none");
    }

    // The sheet was asked for: coming back, or a new tab, does not bring it again.
    EXPECT_EQ(asks(), 0) << "the last case above used the hook";
    // The setting still says "settings", so with the hooks cleared the sheet is asked for again.
    // What ends the requests is the memory in the hooks, not a change to the setting.
    stores.launch = {};
    EXPECT_EQ(asks(), 1);
    EXPECT_EQ(asks(), 0);
}
