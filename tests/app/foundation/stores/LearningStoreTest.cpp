/*
 * Runs LearningStore against a temporary application folder and compares what it holds in memory
 * with the JSON file it leaves there. Changes go in through the store's own calls, and a save is
 * handed to the serial queue named by kQueueName, so a test has to drain that queue before it
 * looks at the file. A second store built over the same folder shows what survived. Instants are
 * counted from one fixed start, so expected dates and due times can be written out by hand.
 */
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/stores/LearningStore.h"
#include "app/foundation/time/SerialQueue.h"
#include "core/review/ReviewScheduler.h"
#include "core/text/UnicodeText.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using Json = json::Json;

namespace {

// Seconds in a plain 24-hour day. It matches a calendar day in UTC, but not across a clock change,
// which the Berlin part of the streak test relies on.
constexpr double kDay = 86400.0;

// 2026-01-01 00:00 UTC, where the fixture's clock starts.
Instant start() { return Instant::fromUnixSeconds(1767225600.0); }

// Draining comes first because saves run on the queue; reading straight away could see an older
// file or none. Text that is not JSON makes parse throw, which fails the calling test.
Json fileJson(const TempAppEnvironment &env, const QString &name = "learning.json")
{
    SerialQueue::shared(LearningStore::kQueueName).drain();
    return Json::parse(env.readFile(name).toStdString());
}

// Returns a set, so a comparison checks which keys exist and says nothing about their order.
std::set<std::string> keysOf(const Json &object)
{
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    return keys;
}

// Takes ordered_json because that type keeps keys in the order of the text, while the default JSON
// type sorts them by name and would hide a wrong order.
std::vector<std::string> orderedKeys(const nlohmann::ordered_json &object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// A learning file that cannot be loaded is renamed to this pattern beside the original, so the
// number of matches tells whether loading refused it.
QStringList backupsIn(const TempAppEnvironment &env)
{
    return QDir(env.applicationSupportDir()).entryList({"learning.unreadable-*"}, QDir::Files);
}

// Loading happens during construction, so a test that prepares a file must write it before this
// call.
std::shared_ptr<LearningStore> makeStore(TempAppEnvironment &env, LearnLanguage language = LearnLanguage::de)
{
    return std::make_shared<LearningStore>(env.stores(language));
}

// Delivers what the queue's thread posted to this one. No event loop runs during a test, so
// without this call a posted report would not arrive.
void processPosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

// Fills each collection once, then checks the raw bytes, the key order, the values and finally a
// reload.
TEST(LearningStore, WritesAllSixCollectionsInTheFileFormat)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    // 01:00:00.5 on 1 January; the half second shows that fractions of a second reach the file.
    const Instant now = start().plusSeconds(3600.5);
    store->addToReview("Haus", now);
    store->completeLesson("family-1", {}, 3, now);
    store->recordGrammarRound("articles", {"c1", "c2"}, true, now);
    // grammar() is copied, changed and handed back whole. The added record has no last instant,
    // which gives the file one record with that optional absent, next to "articles" where it is
    // set.
    store->setGrammar([&] {
        auto grammar = store->grammar();
        grammar["cases"] = LearningStore::GrammarProgress{2, 0, {"x"}, std::nullopt};
        return grammar;
    }());
    store->markUnitDone("a1-u1", now);
    store->setGame(LearningStore::gameKey("blitz", "A1"), 42);
    store->save();

    // The comma operator finishes the drain before the file is read, which lets the bytes be
    // const.
    const QByteArray bytes = (SerialQueue::shared(LearningStore::kQueueName).drain(), env.readFile("learning.json"));
    EXPECT_FALSE(bytes.contains('\n')) << "written compact";
    const Json file = Json::parse(bytes.toStdString());
    EXPECT_EQ(keysOf(file), (std::set<std::string>{"words", "lessons", "days", "grammar", "units", "games"}));

    // Every record lists its fields in their declared order, not sorted by name.
    const auto ordered = nlohmann::ordered_json::parse(bytes.toStdString());
    EXPECT_EQ(orderedKeys(ordered), (std::vector<std::string>{"words", "lessons", "days", "grammar", "units", "games"}));
    EXPECT_EQ(orderedKeys(ordered["words"]["haus"]),
              (std::vector<std::string>{"box", "due", "introduced", "correct", "wrong"}));
    EXPECT_EQ(orderedKeys(ordered["grammar"]["articles"]),
              (std::vector<std::string>{"rounds", "cleanRounds", "seen", "last"}));

    const Json &haus = file["words"]["haus"];
    EXPECT_EQ(keysOf(haus), (std::set<std::string>{"box", "due", "introduced", "correct", "wrong"}))
        << "absent optionals are left out";
    EXPECT_EQ(haus["box"], 1);
    EXPECT_DOUBLE_EQ(haus["introduced"].get<double>(), now.referenceSeconds()) << "seconds since 2001";
    // The word was added at 01:00:00.5 on 1 January and is due at 00:00 on 2 January: the start of
    // the next calendar day, not 24 hours after the answer.
    EXPECT_DOUBLE_EQ(haus["due"].get<double>(), start().plusSeconds(kDay).referenceSeconds());

    // Unix second 1767225600 is 788918400 seconds after the start of 2001, so the instant is
    // 788922000.5. to_string prints it as 788922000.500000, and since a half is exact in binary
    // the parsed numbers compare equal.
    EXPECT_EQ(file["lessons"], Json::parse(R"({"family-1": {"stars": 3, "completed": )"
                                           + std::to_string(now.referenceSeconds()) + "}}"));
    // The lesson and the grammar round both mark their day, yet the shared day is listed once.
    EXPECT_EQ(file["days"], Json::array({"2026-01-01"}));
    EXPECT_EQ(file["grammar"]["articles"]["rounds"], 1);
    EXPECT_EQ(file["grammar"]["articles"]["cleanRounds"], 1);
    EXPECT_EQ(file["grammar"]["articles"]["seen"], Json::array({"c1", "c2"}));
    EXPECT_DOUBLE_EQ(file["grammar"]["articles"]["last"].get<double>(), now.referenceSeconds());
    EXPECT_EQ(keysOf(file["grammar"]["cases"]), (std::set<std::string>{"rounds", "cleanRounds", "seen"}));
    EXPECT_DOUBLE_EQ(file["units"]["a1-u1"].get<double>(), now.referenceSeconds());
    // Checked apart from the value because a JSON 42.0 would also compare equal to 42.
    EXPECT_TRUE(file["games"]["blitz-A1"].is_number_integer());
    EXPECT_EQ(file["games"]["blitz-A1"], 42);

    // And it reads back as it was written.
    LearningStore again(env.stores());
    EXPECT_EQ(again.words(), store->words());
    EXPECT_EQ(again.lessons(), store->lessons());
    EXPECT_EQ(again.days(), store->days());
    EXPECT_EQ(again.grammar(), store->grammar());
    EXPECT_EQ(again.units(), store->units());
    EXPECT_EQ(again.games(), store->games());
}

// Each case writes a file before the store exists. A file that loads leaves no backup; a damaged
// one is set aside and the store starts empty.
TEST(LearningStore, LoadsOlderFilesAndSetsDamagedOnesAside)
{
    const std::string word = R"({"box": 2, "due": 100, "introduced": 50, "correct": 1, "wrong": 0})";
    struct Case {
        const char *what;
        std::string file;
        bool loads;
    };
    // words, lessons and days are required, while grammar, units and games may be missing or null.
    // Inside a record only an optional such as grammar's last may be absent, and one bad record
    // refuses the whole file. The score 1.5 is refused because scores are integers.
    const std::vector<Case> cases = {
        {"only the first three keys", R"({"words": {"haus": )" + word + R"(}, "lessons": {}, "days": ["2025-12-31"]})",
         true},
        {"null optional collections",
         R"({"words": {}, "lessons": {}, "days": [], "grammar": null, "units": null, "games": null})", true},
        {"grammar without last",
         R"({"words": {}, "lessons": {}, "days": [], "grammar": {"t": {"rounds": 1, "cleanRounds": 0, "seen": []}}})",
         true},
        {"unknown keys", R"({"words": {}, "lessons": {}, "days": [], "extra": 1})", true},
        {"no days", R"({"words": {}, "lessons": {}})", false},
        {"grammar without seen",
         R"({"words": {}, "lessons": {}, "days": [], "grammar": {"t": {"rounds": 1, "cleanRounds": 0}}})", false},
        {"lesson without completed", R"({"words": {}, "lessons": {"l-1": {"stars": 2}}, "days": []})", false},
        {"a fractional game score", R"({"words": {}, "lessons": {}, "days": [], "games": {"blitz-A1": 1.5}})", false},
        {"not JSON", "{words", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder for each case, so a backup left by one is not counted for the next.
        TempAppEnvironment env;
        env.writeFile("learning.json", QByteArray::fromStdString(c.file));
        auto store = makeStore(env);
        EXPECT_EQ(backupsIn(env).size(), c.loads ? 0 : 1);
        // The saving check further down is meant for files that loaded, so refused ones stop here.
        if (!c.loads) {
            EXPECT_TRUE(store->words().empty() && store->days().empty());
            continue;
        }
        // The next save writes all six keys.
        store->save();
        EXPECT_EQ(keysOf(fileJson(env)).size(), 6u);
    }

    // Looks closer at the first case, so that entry must stay at the front of the table with its
    // box of 2 and its one day. Collections missing from its file come up empty.
    TempAppEnvironment env;
    env.writeFile("learning.json", QByteArray::fromStdString(cases[0].file));
    auto store = makeStore(env);
    ASSERT_EQ(store->words().size(), 1u);
    EXPECT_EQ(store->words().at("haus").box, 2);
    EXPECT_EQ(store->days(), LearningStore::Days{"2025-12-31"});
    EXPECT_TRUE(store->units().empty());
    EXPECT_TRUE(store->games().empty());
}

// Uses the same game key in every language, so only separate files can keep the scores apart.
TEST(LearningStore, KeepsOneFilePerLearningLanguage)
{
    TempAppEnvironment env;
    const std::vector<std::pair<const char *, const char *>> languages
        = {{"de", "learning.json"}, {"en", "learning-en.json"}, {"fa", "learning-fa.json"}};
    for (const auto &[code, name] : languages) {
        // The optional is dereferenced without a check, so the table may hold only codes that
        // fromRaw knows.
        auto store = makeStore(env, *LearnLanguage::fromRaw(QString::fromLatin1(code)));
        EXPECT_TRUE(store->path().endsWith(QString("/") + name));
        // The score is the character number of the code's first letter: 100 for "de", 101 for
        // "en", 102 for "fa". A store that wrote to another language's file would show the wrong
        // number.
        store->setGame("blitz-A1", code[0]);
        store->save();
    }
    EXPECT_EQ(fileJson(env, "learning-en.json")["games"]["blitz-A1"], int('e'));
    // Reads through a newly built store, so this covers loading from the language's own file as
    // well as writing to it.
    EXPECT_EQ(makeStore(env, LearnLanguage::fa)->gameBest("blitz", "A1"), int('f'));
}

// Deleting the file between steps turns its existence into a sign of whether a later call saved.
TEST(LearningStore, AddsAWordToReviewOnceUnderItsLowerCasedKey)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    QSignalSpy changed(store.get(), &LearningStore::wordsChanged);
    const Instant first = start().plusSeconds(100);
    store->addToReview("Haus", first);
    SerialQueue::shared(LearningStore::kQueueName).drain();
    // The drain above must come first, or the write still queued could bring the file back after
    // its removal.
    ASSERT_TRUE(QFile::remove(env.path("learning.json")));

    // Same word in other casing, three days later: the entry keeps its first introduction and no
    // signal is sent.
    store->addToReview("haus", first.plusSeconds(kDay * 3));
    // The capital Ä has to become ä, so lowering only ASCII letters would not be enough for the
    // key.
    store->addToReview("ÄRGER", first);
    SerialQueue::shared(LearningStore::kQueueName).drain();
    EXPECT_EQ(store->words().size(), 2u);
    EXPECT_EQ(store->words().at("haus").introduced, first);
    EXPECT_TRUE(store->words().contains("ärger"));
    // One signal for "Haus" and one for "ÄRGER"; the repeated "haus" adds none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(fileJson(env)["words"].contains("ärger")) << "the word added saved";

    QFile::remove(env.path("learning.json"));
    store->addToReview("Ärger", first);
    SerialQueue::shared(LearningStore::kQueueName).drain();
    EXPECT_FALSE(QFile::exists(env.path("learning.json"))) << "a word already in review saves nothing";
}

// Repeating a lesson may raise its stars but not lower them, and it must not set back words
// already in review.
TEST(LearningStore, CompletingALessonKeepsBestStarsAndWordsInReview)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    const Instant first = start().plusSeconds(3600);
    store->completeLesson("family-1", {"Mutter", "Vater"}, 4, first);
    // Gives "Mutter" a state that differs from a newly introduced word's, so a reset by the second
    // completion would be noticed.
    ReviewState advanced = ReviewScheduler::review(store->words().at("mutter"), true, true, first.plusSeconds(kDay),
                                                   env.time().calendar());
    store->setWordState("Mutter", advanced);

    const Instant second = first.plusSeconds(kDay * 2);
    store->completeLesson("family-1", {"Mutter", "Kind"}, 3, second);
    // Three stars after four leave the four, but the completion instant still moves to the later
    // run.
    EXPECT_EQ(store->lessons().at("family-1"), (LearningStore::LessonResult{4, second}));
    EXPECT_EQ(store->words().at("mutter"), advanced) << "a word in review keeps its box and due date";
    EXPECT_EQ(store->words().at("kind").introduced, second);
    // 2 January is missing although a word was answered then: setWordState does not mark a day,
    // while completeLesson does.
    EXPECT_EQ(store->days(), (LearningStore::Days{"2026-01-01", "2026-01-03"}));

    store->completeLesson("family-1", {}, 5, second);
    EXPECT_EQ(store->lessons().at("family-1").stars, 5);
    // No save() was called here, so the file proves that completing a lesson saves by itself.
    EXPECT_EQ(fileJson(env)["lessons"]["family-1"]["stars"], 5);

    // A first completion compares with no stars: a count below 0 is kept as 0.
    store->completeLesson("family-2", {}, -1, second);
    EXPECT_EQ(store->lessons().at("family-2"), (LearningStore::LessonResult{0, second}));
}

// Covers repeated days, a clock that went back, and the limit on the length of the list.
TEST(LearningStore, MarksEachDayOnceAndKeepsTheLast400)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    QSignalSpy changed(store.get(), &LearningStore::daysChanged);
    // 00:01:00 and 23:59:59 fall on the same UTC day, so the second call neither adds an entry nor
    // sends a signal.
    store->markDay(start().plusSeconds(60));
    store->markDay(start().plusSeconds(kDay - 1));
    EXPECT_EQ(store->days(), LearningStore::Days{"2026-01-01"});
    EXPECT_EQ(changed.count(), 1);

    // After the clock went back, an earlier day is recorded again.
    store->markDay(start().plusSeconds(-kDay));
    // The list keeps the order of recording and is not sorted by date.
    EXPECT_EQ(store->days(), (LearningStore::Days{"2026-01-01", "2025-12-31"}));

    // Holds the 400 days before start(), oldest first: 2024-11-27 up to 2025-12-31. setDays
    // replaces the three steps' earlier entries with it.
    LearningStore::Days full;
    for (int i = 0; i < 400; ++i)
        full.push_back(LearningStore::dayKey(start().plusSeconds(-kDay * (400 - i)), Calendar::utc()));
    store->setDays(full);
    store->markDay(start());
    ASSERT_EQ(store->days().size(), 400u);
    // Marking 2026-01-01 makes 401 entries, so the oldest, 2024-11-27, falls out and full[1],
    // 2024-11-28, becomes the first.
    EXPECT_EQ(store->days().front(), full[1]);
    EXPECT_EQ(store->days().back(), "2026-01-01");
}

// A run may end yesterday, so a learner who has not practised yet today keeps the streak.
TEST(LearningStore, StreakCountsCalendarDaysEndingTodayOrYesterday)
{
    struct Case {
        const char *what;
        std::vector<int> daysAgo;
        int streak;
    };
    // Offsets go from oldest to newest, the order in which days are normally recorded. In the gap
    // case today and yesterday count, and the missing day two days back ends the run at 2 although
    // two older days exist.
    const std::vector<Case> cases = {
        {"today, yesterday and the day before", {2, 1, 0}, 3},
        {"yesterday and the day before", {2, 1}, 2},
        {"the day before yesterday only", {2}, 0},
        {"a gap breaks the run", {4, 3, 1, 0}, 2},
        {"nothing", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempAppEnvironment env;
        // Today is 2026-01-11, 01:00 UTC, so an offset of 4 means 2026-01-07.
        env.time().setWallTime(start().plusSeconds(kDay * 10 + 3600));
        auto store = makeStore(env);
        for (int ago : c.daysAgo)
            store->markDay(env.time().now().plusSeconds(-kDay * ago));
        EXPECT_EQ(store->streak(), c.streak);
        // The same number read by property name, which is how bindings reach it.
        EXPECT_EQ(store->property("streak").toInt(), c.streak);
    }

    // Across the spring change in Berlin the day before 30 March 00:30 is 29 March, although
    // 24 hours earlier is still 28 March.
    TempAppEnvironment env;
    env.time().setTimeZone(QTimeZone("Europe/Berlin"));
    // 24 hours before this moment is 28 March 23:30, because the night of the change is an hour
    // short. Subtracting seconds would miss 29 March and give a streak of 1.
    env.time().setWallTime(toInstant(QDateTime(QDate(2026, 3, 30), QTime(0, 30), QTimeZone("Europe/Berlin"))));
    auto store = makeStore(env);
    store->setDays({"2026-03-29", "2026-03-30"});
    EXPECT_EQ(store->streak(), 2);
}

// After a reset the word counts as unknown, and adding it again starts it from the first box.
TEST(LearningStore, ResettingAWordTakesItOutOfReview)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    ReviewState state = ReviewScheduler::introduce(start(), Calendar::utc());
    // Box 5 counts as mastered; "Baum", newly added in box 1, is learned but not mastered.
    state.box = 5;
    store->setWordState("Haus", state);
    store->addToReview("Baum", start());
    EXPECT_EQ(store->learnedCount(), 2);
    EXPECT_EQ(store->masteredCount(), 1);
    EXPECT_EQ(store->property("masteredCount").toInt(), 1);

    store->resetWord("HAUS");
    EXPECT_EQ(store->learnedCount(), 1);
    EXPECT_EQ(store->masteredCount(), 0);
    // Both box and introduction come from this call, so nothing of the old box 5 state was kept.
    store->addToReview("Haus", start().plusSeconds(kDay));
    EXPECT_EQ(store->words().at("haus").box, 1);
    EXPECT_EQ(store->words().at("haus").introduced, start().plusSeconds(kDay));

    // Empties the queue before the file is removed, so that a file found afterwards can only come
    // from resetWord.
    SerialQueue::shared(LearningStore::kQueueName).drain();
    QFile::remove(env.path("learning.json"));
    store->resetWord("never-added");
    EXPECT_EQ(keysOf(fileJson(env)).size(), 6u) << "resetWord saves even when nothing was removed";
}

// The counts over given lists go through the listed entries one by one, so a repeated entry counts
// again.
TEST(LearningStore, CountsAmongListsAndUnits)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    ReviewState state = ReviewScheduler::introduce(start(), Calendar::utc());
    state.box = 4;
    store->setWordState("haus", state);
    state.box = 0; // taken out of review by a writer: neither learned nor mastered
    store->setWordState("tür", state);
    store->addToReview("baum", start());

    // Both spellings lead to the key "haus", and each one counts.
    EXPECT_EQ(store->mastered(std::vector<std::string>{"Haus", "haus"}), 2);
    EXPECT_EQ(store->masteredAmong({"Haus", "Baum"}), 1);
    // "HAUS" and "Baum" count; "Tür" is stored but in box 0, and "Auto" was never added.
    EXPECT_EQ(store->learned(std::vector<std::string>{"HAUS", "Baum", "Tür", "Auto"}), 2);
    EXPECT_EQ(store->learnedCount(), 2);

    store->markUnitDone("a1-u1", start());
    store->markUnitDone("a1-u2", start().plusSeconds(10));
    store->markUnitDone("a1-u1", start().plusSeconds(20));
    EXPECT_EQ(store->units().at("a1-u1"), start().plusSeconds(20)) << "marked again: the new instant";
    EXPECT_EQ(store->unitsDone(std::vector<std::string>{}), 0);
    // "a1-u1" is listed twice and counts twice; "a1-u3" was never marked.
    EXPECT_EQ(store->unitsDone(std::vector<std::string>{"a1-u1", "a1-u1", "a1-u3"}), 2);
    EXPECT_EQ(store->unitsDoneCount({"a1-u2"}), 1);
}

// Of the second round's cards, c2 is known already and c3 comes twice, so only one new card may be
// stored.
TEST(LearningStore, RecordsGrammarRoundsWithoutDuplicateCards)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    EXPECT_TRUE(store->seenCards("articles").empty());
    store->recordGrammarRound("articles", {"c1", "c2"}, false, start());
    store->recordGrammarRound("articles", {"c2", "c3", "c3"}, true, start().plusSeconds(kDay));

    // A reference into the store's own map; only reading calls follow while it is in use.
    const LearningStore::GrammarProgress &progress = store->grammar().at("articles");
    EXPECT_EQ(progress.rounds, 2);
    EXPECT_EQ(progress.cleanRounds, 1);
    // Counted on the record itself, since comparing sets alone would hide a card stored twice.
    EXPECT_EQ(progress.seen.size(), 3u);
    EXPECT_EQ(store->seenCards("articles"), (std::set<std::string>{"c1", "c2", "c3"}));
    EXPECT_EQ(progress.last, start().plusSeconds(kDay));
    EXPECT_EQ(store->days().size(), 2u);
}

// Plays the steps a screen takes, read state, compute, set, mark the day, save, and then reloads
// from the file.
TEST(LearningStore, ReviewAnswersAndGameScoresFollowOneOrderToTheFile)
{
    TempAppEnvironment env;
    const Calendar calendar = env.time().calendar();
    {
        // The block ends this store's life before the second one is built, so the checks below
        // rest on the file.
        auto store = makeStore(env);
        EXPECT_EQ(store->gameBest("blitz", "A1"), 0);
        store->completeLesson("family-1", {"Haus"}, 2, start());

        // A review answer the next day, written by a screen.
        const Instant now = start().plusSeconds(kDay + 600);
        for (const std::string word : {"Haus", "Tür"}) {
            const std::string key = text::toLower(word);
            // "Haus" continues from the state the lesson gave it; "Tür" has none, so it is
            // introduced and then answered in the same step.
            const ReviewState state = store->wordState(key).value_or(ReviewScheduler::introduce(now, calendar));
            store->setWordState(key, ReviewScheduler::review(state, true, true, now, calendar));
            store->markDay(now);
            store->save();
        }
        // A game result: the larger of the stored and the new score.
        for (std::int64_t score : {70, 40}) {
            const std::string key = LearningStore::gameKey("blitz", "A1");
            store->setGame(key, std::max(store->gameBest("blitz", "A1"), score));
            store->markDay(now);
            store->save();
        }
    }
    auto store = makeStore(env);
    EXPECT_EQ(store->words().at("haus").box, 2);
    EXPECT_EQ(store->words().at("haus").introduced, start());
    EXPECT_EQ(store->words().at("tür").box, 2) << "an unknown word is introduced, then answered";
    EXPECT_EQ(store->words().at("tür").correct, 1);
    EXPECT_EQ(store->gameBest("blitz", "A1"), 70);
    EXPECT_EQ(store->days(), (LearningStore::Days{"2026-01-01", "2026-01-02"}));
}

// No save() is called. markUnitDone queues a save each time, and the last snapshot must win.
TEST(LearningStore, ABurstOfSavesLeavesTheLastStateOnDisk)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    for (int i = 1; i <= 100; ++i) {
        // Set before the unit is marked, so that the save made by markUnitDone already carries
        // this score.
        store->setGame("gap-B1", i);
        store->markUnitDone("unit-" + std::to_string(i), start().plusSeconds(i));
    }
    const Json file = fileJson(env);
    EXPECT_EQ(file["games"]["gap-B1"], 100);
    EXPECT_EQ(file["units"].size(), 100u);
}

// Guards against data loss when a store is replaced while a save is pending: loading has to wait
// for the queue instead of reading the older file.
TEST(LearningStore, ARebuiltStoreReadsTheWritesStillQueuedByItsPredecessor)
{
    TempAppEnvironment env;
    auto old = makeStore(env);
    old->addToReview("alt", start());
    SerialQueue::shared(LearningStore::kQueueName).drain();

    // Hold the queue (the holding job has started) so the old store's last save is still
    // waiting when the new store starts.
    SerialQueue &queue = SerialQueue::shared(LearningStore::kQueueName);
    // "holding" tells the test that the job has started, and "release" lets the job end.
    std::promise<void> release, holding;
    std::shared_future<void> released = release.get_future().share();
    queue.enqueue([released, &holding] {
        holding.set_value();
        released.wait();
    });
    // Waiting for the start keeps the count of waiting jobs steady; otherwise it could drop when
    // the queue picks up this job.
    holding.get_future().wait();
    old->addToReview("neu", start());
    old.reset();
    // Released once the new store's load waits behind the held save: its drain is queued.
    const std::size_t queued = queue.waiting();
    // The release needs its own thread because makeStore blocks this one while its load waits for
    // the queue. If loading ever stopped queuing a job, this loop would not end and the test would
    // hang.
    std::thread releaser([&] {
        while (queue.waiting() <= queued)
            std::this_thread::yield();
        release.set_value();
    });

    auto rebuilt = makeStore(env);
    // Joined before the promise it uses goes away; destroying a thread that is still joinable
    // would also end the program.
    releaser.join();
    EXPECT_TRUE(rebuilt->words().contains("neu"));

    rebuilt->markDay(start());
    rebuilt->save();
    EXPECT_TRUE(fileJson(env)["words"].contains("neu")) << "the newer data is not overwritten";
}

// JSON has no number for NaN, so one such instant makes the whole snapshot impossible to encode.
TEST(LearningStore, ReportsASnapshotThatCannotBeEncodedAndKeepsTheFile)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    store->markUnitDone("good", start());
    const QByteArray good = (SerialQueue::shared(LearningStore::kQueueName).drain(), env.readFile("learning.json"));

    store->markUnitDone("bad", Instant::fromReferenceSeconds(std::numeric_limits<double>::quiet_NaN()));
    SerialQueue::shared(LearningStore::kQueueName).drain();
    // The error report reaches ErrorCenter through this thread's events, so they are processed
    // after the drain and before the checks.
    processPosted();
    EXPECT_EQ(env.readFile("learning.json"), good) << "nothing written";
    EXPECT_TRUE(store->units().contains("bad")) << "the memory content is kept";

    // The log is drained as well before it is read, for the same reason as the store's queue.
    Diagnostics::drain();
    EXPECT_TRUE(env.readFile(Diagnostics::kFileName).contains("E store: learning.json not encoded: "));
    EXPECT_TRUE(ErrorCenter::shared().hasShownOnce("save.learning"));
    // Searches the whole history, since the error centre is shared and other entries may sit
    // beside this one.
    bool reported = false;
    for (const AppError &error : ErrorCenter::shared().history())
        reported |= error.kind == AppErrorKind::saveFailed("learning");
    EXPECT_TRUE(reported);
}

// Setting a value equal to the stored one must stay silent, so listeners do not refresh for
// nothing.
TEST(LearningStore, AnnouncesOnlyRealChanges)
{
    TempAppEnvironment env;
    auto store = makeStore(env);
    QSignalSpy words(store.get(), &LearningStore::wordsChanged);
    QSignalSpy games(store.get(), &LearningStore::gamesChanged);
    QSignalSpy units(store.get(), &LearningStore::unitsChanged);

    const ReviewState state = ReviewScheduler::introduce(start(), Calendar::utc());
    store->setWordState("haus", state);
    // Same state under the same lower-cased key, so this is no change.
    store->setWordState("Haus", state);
    store->setWords(store->words());
    store->setGame("blitz-A1", 3);
    store->setGame("blitz-A1", 3);
    store->setGames({{"blitz-A1", 3}});
    // The units were empty already, which is why their signal count stays 0.
    store->setUnits({});
    EXPECT_EQ(words.count(), 1);
    EXPECT_EQ(games.count(), 1);
    EXPECT_EQ(units.count(), 0);
}
