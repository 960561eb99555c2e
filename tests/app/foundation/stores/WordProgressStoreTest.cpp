/*
 * Checks the history of pronunciation attempts kept for each word. A take, the list of judged
 * sounds, goes into record(), which sums it up as one attempt dated by the clock, saves the
 * history and returns the trend against the attempt before. Trends and the sounds to practise are
 * then derived from the stored attempts. Words are looked up without regard to case, under a
 * lower-case key. The tests move the clock by hand and often open a second store on the same
 * environment to see what was saved.
 */
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/errors/ErrorCenter.h"
#include "app/foundation/stores/WordProgressStore.h"
#include "support/TempAppEnvironment.h"

using namespace quendal;
using quendal::testing::TempAppEnvironment;
using Json = json::Json;
using Trend = WordProgressStore::Trend;
using Verdict = PhonemeScoring::Verdict;
using Phone = PhoneResult;

namespace {

// JSON has no number for NaN or infinity, so neither may reach the file. Both appear as sound
// values below, and NaN also as a clock reading.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A take with this many flagged and uncertain sounds and one fine sound.
std::vector<Phone> take(int flagged, int uncertain, const std::string &flaggedClass = "ʁ")
{
    // The fine sound keeps take(0, 0) from being empty, since an empty take would not be recorded.
    // The total is therefore one more than the two counts: take(2, 1) has 4 sounds.
    std::vector<Phone> phones{{"a", -0.5, Verdict::fine}};
    for (int i = 0; i < flagged; ++i)
        phones.push_back({flaggedClass, -4.0, Verdict::flagged});
    for (int i = 0; i < uncertain; ++i)
        phones.push_back({"ç", -2.0, Verdict::uncertain});
    return phones;
}

// Comparing the whole set makes an unexpected key fail a test just as a missing one does.
std::set<std::string> keysOf(const Json &object)
{
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.insert(it.key());
    return keys;
}

// Parses the file without the store's own decoder, so the checks see the keys and values as
// written.
Json fileJson(const TempAppEnvironment &env, const QString &name = "word-progress.json")
{
    return Json::parse(env.readFile(name).toStdString());
}

// The clock is moved by the tests, so attempts get distinct dates in a known order without
// waiting.
void advanceSeconds(TempAppEnvironment &env, int seconds) { env.time().advance(std::chrono::seconds(seconds)); }

} // namespace

TEST(WordProgressStore, WritesAttemptsInTheFileFormat)
{
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    // The mean is (-1 - 3 - 2) / 3 = -2, because "aʊ" has no value, yet that sound still counts
    // towards the total of 4. The two flagged "s" are both listed.
    const std::vector<Phone> phones = {{"h", -1.0, Verdict::fine},
                                       {"aʊ", std::nullopt, Verdict::uncertain},
                                       {"s", -3.0, Verdict::flagged},
                                       {"s", -2.0, Verdict::flagged}};
    EXPECT_EQ(store.record("Haus", phones, "practice"), Trend::first);

    const QByteArray bytes = env.readFile("word-progress.json");
    EXPECT_FALSE(bytes.contains('\n')) << "written compact";
    const Json file = Json::parse(bytes.toStdString());
    // The key is the lower-case form, while "word" keeps the spelling that was recorded.
    EXPECT_EQ(keysOf(file), std::set<std::string>{"haus"});
    EXPECT_EQ(keysOf(file["haus"]), (std::set<std::string>{"word", "attempts"}));
    EXPECT_EQ(file["haus"]["word"], "Haus");
    ASSERT_EQ(file["haus"]["attempts"].size(), 1u);
    const Json &attempt = file["haus"]["attempts"][0];
    EXPECT_EQ(keysOf(attempt), (std::set<std::string>{"date", "flagged", "uncertain", "total", "meanGop", "source"}));
    EXPECT_DOUBLE_EQ(attempt["date"].get<double>(), env.time().now().referenceSeconds()) << "seconds since 2001";
    EXPECT_EQ(attempt["flagged"], Json::array({"s", "s"}));
    EXPECT_EQ(attempt["uncertain"], 1);
    EXPECT_EQ(attempt["total"], 4);
    EXPECT_DOUBLE_EQ(attempt["meanGop"].get<double>(), -2.0) << "the sound without a value is left out";
    EXPECT_EQ(attempt["source"], "practice");

    // It reads back as written.
    WordProgressStore again(env.stores());
    EXPECT_EQ(again.entries(), store.entries());
    EXPECT_EQ(again.trend("HAUS"), Trend::first);
}

TEST(WordProgressStore, TrendComparesScoresOfTheLastTwoAttempts)
{
    struct Case {
        const char *what;
        int flagged1, uncertain1, flagged2, uncertain2;
        Trend trend;
    };
    // A flagged sound weighs 2 and an uncertain one 1, and the lower score is better. Two flagged
    // make 4, one of each makes 3, so the first case is better. One flagged equals two uncertain,
    // so the third is the same although the sounds differ.
    const std::vector<Case> cases = {
        {"score 4 then 3", 2, 0, 1, 1, Trend::better},
        {"score 3 then 4", 1, 1, 2, 0, Trend::worse},
        {"one flag then two uncertain", 1, 0, 0, 2, Trend::same},
        {"clean twice", 0, 0, 0, 0, Trend::same},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new environment for each case, so that no earlier attempt at "wort" enters the
        // comparison.
        TempAppEnvironment env;
        WordProgressStore store(env.stores());
        EXPECT_EQ(store.trend("wort"), std::nullopt);
        EXPECT_EQ(store.record("Wort", take(c.flagged1, c.uncertain1), "road"), Trend::first);
        EXPECT_EQ(store.trend("wort"), Trend::first);
        EXPECT_EQ(store.record("wort", take(c.flagged2, c.uncertain2), "road"), c.trend);
        EXPECT_EQ(store.trend("Wort"), c.trend);
        EXPECT_EQ(store.trendFor("WORT"), QVariant::fromValue(c.trend));
    }
}

TEST(WordProgressStore, AnEmptyTakeRecordsNothing)
{
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    QSignalSpy changed(&store, &WordProgressStore::entriesChanged);
    // The returned trend is first although nothing is stored, so the return value does not tell
    // whether an attempt was kept.
    EXPECT_EQ(store.record("Haus", {}, "practice"), Trend::first);
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(QFile::exists(env.path("word-progress.json")));
    EXPECT_FALSE(store.trendFor("Haus").isValid());
}

TEST(WordProgressStore, KeepsTheLast30AttemptsUnderTheFirstSpelling)
{
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    QSignalSpy changed(&store, &WordProgressStore::entriesChanged);
    // The number of uncertain sounds numbers the attempts. After 31 takes the limit of 30 has
    // pushed out number 1, leaving 2 to 31. Only the first take is spelled "Haus", and that
    // spelling stays.
    for (int i = 1; i <= 31; ++i) {
        advanceSeconds(env, 60);
        store.record(i == 1 ? "Haus" : "haus", take(0, i), "practice");
    }
    // Each take is announced, even the last, which leaves the number of attempts at 30.
    EXPECT_EQ(changed.count(), 31);
    const WordProgress &progress = store.entries().at("haus");
    EXPECT_EQ(progress.word, "Haus");
    ASSERT_EQ(progress.attempts.size(), 30u);
    EXPECT_EQ(progress.attempts.front().uncertain, 2) << "the first attempt was dropped";
    EXPECT_EQ(progress.attempts.back().uncertain, 31);

    const Json attempts = fileJson(env)["haus"]["attempts"];
    ASSERT_EQ(attempts.size(), 30u);
    EXPECT_EQ(attempts.front()["uncertain"], 2);
    EXPECT_EQ(attempts.back()["uncertain"], 31);
}

TEST(WordProgressStore, MeanGoodnessLeavesOutMissingAndNonFiniteValues)
{
    struct Case {
        const char *what;
        std::vector<std::optional<double>> gops;
        double mean;
    };
    const double big = std::numeric_limits<double>::max();
    // Only finite values are summed and counted: {-1, NaN, -3} gives -4 / 2 = -2, and with none
    // left the mean is 0 and not 0 / 0. Adding the two largest doubles directly would overflow to
    // infinity, so the mean must be reached without that sum.
    const std::vector<Case> cases = {
        {"no values", {std::nullopt, std::nullopt}, 0.0},
        {"some values", {-1.0, std::nullopt, -2.0}, -1.5},
        {"not a number", {-1.0, kNaN, -3.0}, -2.0},
        {"infinite only", {kInf, -kInf}, 0.0},
        {"a sum beyond the range", {big, big}, big},
    };
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Phone> phones;
        for (const auto &gop : c.gops)
            phones.push_back({"a", gop, Verdict::fine});
        // The case name serves as the word. It must be lower case, because it is also used as the
        // key for the lookups below.
        store.record(c.what, phones, "practice");
        const WordAttempt &attempt = store.entries().at(c.what).attempts.back();
        EXPECT_EQ(attempt.meanGop, c.mean);
        // The total counts the sounds without a usable value too.
        EXPECT_EQ(attempt.total, std::int64_t(c.gops.size()));
        // Every attempt so far reaches the file.
        EXPECT_EQ(fileJson(env)[c.what]["attempts"][0]["meanGop"].get<double>(), c.mean);
    }
    WordProgressStore again(env.stores());
    EXPECT_EQ(again.entries(), store.entries());
}

TEST(WordProgressStore, SoundFocusListsClassesOfEachWordsLatestAttempt)
{
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    EXPECT_TRUE(store.soundFocus().empty());

    store.record("Haus", take(2, 0, "aʊ"), "practice"); // flagged earlier, clean at last
    advanceSeconds(env, 10);
    // "ʁ" is flagged twice in one take, yet "Rot" must appear under it once.
    store.record("Rot", {{"ʁ", -4.0, Verdict::flagged}, {"oː", -3.0, Verdict::flagged}, {"ʁ", -5.0, Verdict::flagged}},
                 "road");
    advanceSeconds(env, 10);
    // "Ofen" has an uncertain sound but no flagged one, so it is not listed.
    store.record("Ofen", take(0, 1), "road");
    advanceSeconds(env, 10);
    // The clean take replaces the earlier one as the latest for "Haus", so "aʊ" drops out of the
    // result.
    store.record("Haus", take(0, 0), "practice");
    advanceSeconds(env, 10);
    store.record("Brot", take(1, 0, "ʁ"), "practice");

    const WordProgressStore::SoundFocus focus = store.soundFocus();
    // Only "Rot" and "Brot" still have flagged sounds in their latest attempt. "Brot" was recorded
    // last, so it comes first under "ʁ".
    ASSERT_EQ(focus.size(), 2u);
    EXPECT_EQ(focus[0].first, "ʁ");
    EXPECT_EQ(focus[0].second, (std::vector<std::string>{"Brot", "Rot"})) << "newest first, each word once";
    EXPECT_EQ(focus[1].first, "oː");
    EXPECT_EQ(focus[1].second, std::vector<std::string>{"Rot"});
    EXPECT_EQ(store.trend("rot"), Trend::first);

    const QVariantList list = store.soundFocusList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].toMap()["phoneClass"].toString(), "ʁ");
    EXPECT_EQ(list[0].toMap()["words"].toStringList(), (QStringList{"Brot", "Rot"}));
}

TEST(WordProgressStore, LoadsItsLanguagesFileAndSetsDamagedOnesAside)
{
    const std::string attempt = R"({"date": 10.5, "flagged": ["ʁ"], "uncertain": 0, "total": 3, "meanGop": -1.25, "source": "road"})";
    struct Case {
        const char *what;
        std::string file;
        bool loads;
    };
    // An unknown key such as "other" is ignored, but a missing list, a null mean, a fraction where
    // a count belongs or an array at the top makes the file unreadable.
    const std::vector<Case> cases = {
        {"a good file", R"({"rot": {"word": "Rot", "attempts": [)" + attempt + R"(], "other": 1}})", true},
        {"no attempts", R"({"rot": {"word": "Rot"}})", false},
        {"null meanGop",
         R"({"rot": {"word": "Rot", "attempts": [{"date": 1, "flagged": [], "uncertain": 0, "total": 1, "meanGop": null, "source": "road"}]}})",
         false},
        {"a fractional count",
         R"({"rot": {"word": "Rot", "attempts": [{"date": 1, "flagged": [], "uncertain": 0.5, "total": 1, "meanGop": 0, "source": "road"}]}})",
         false},
        {"an array", "[]", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is new for each case, so the search for files set aside finds those of this
        // case alone.
        TempAppEnvironment env;
        env.writeFile("word-progress-en.json", QByteArray::fromStdString(c.file));
        WordProgressStore store(env.stores(LearnLanguage::en));
        EXPECT_TRUE(store.path().endsWith("/word-progress-en.json"));
        EXPECT_EQ(store.entries().size(), c.loads ? 1u : 0u);
        // A damaged file is kept under another name, where the next save does not overwrite it; a
        // good one stays in place.
        EXPECT_EQ(QDir(env.applicationSupportDir()).entryList({"word-progress-en.unreadable-*"}).size(), c.loads ? 0 : 1);
        if (c.loads) {
            const WordAttempt &loaded = store.entries().at("rot").attempts.at(0);
            EXPECT_EQ(loaded, (WordAttempt{Instant::fromReferenceSeconds(10.5), {"ʁ"}, 0, 3, -1.25, "road"}));
            EXPECT_EQ(store.trend("Rot"), Trend::first);
        }
    }
}

TEST(WordProgressStore, ABurstOfRecordsLeavesTheLastStateOnDisk)
{
    TempAppEnvironment env;
    WordProgressStore store(env.stores());
    // The 100 takes fall on 7 words, at most 15 each, so the limit of 30 drops none of them.
    for (int i = 0; i < 100; ++i) {
        advanceSeconds(env, 1);
        store.record("wort" + std::to_string(i % 7), take(i % 3, i % 5), i % 2 ? "road" : "practice");
    }
    // The first store is still alive here, so the last state must be on disk without waiting for
    // its destructor.
    WordProgressStore again(env.stores());
    EXPECT_EQ(again.entries(), store.entries());
}

namespace {
// A clock whose wall time cannot be written.
class BrokenClock final : public Clock {
public:
    // An attempt with this date cannot be encoded, which makes the save of the whole history fail.
    Instant now() const override { return Instant::fromReferenceSeconds(kNaN); }
    std::chrono::nanoseconds monotonic() const override { return {}; }
    QTimeZone timeZone() const override { return QTimeZone::utc(); }
};
} // namespace

TEST(WordProgressStore, ReportsAHistoryThatCannotBeEncoded)
{
    TempAppEnvironment env;
    {
        // The first store has a working clock and leaves a good file; it is gone before the second
        // one opens that file.
        WordProgressStore store(env.stores());
        store.record("Haus", take(1, 0), "practice");
    }
    const QByteArray good = env.readFile("word-progress.json");

    // The clock is replaced in a copy of the context, so the environment keeps its own.
    StoreContext broken = env.stores();
    broken.clock = std::make_shared<BrokenClock>();
    WordProgressStore store(broken);
    // The score falls from 2 for one flagged sound to 0.
    EXPECT_EQ(store.record("Haus", take(0, 0), "practice"), Trend::better) << "the trend is unaffected";
    EXPECT_EQ(store.entries().at("haus").attempts.size(), 2u) << "the attempt stays in memory";
    // The failure must come before the file is touched, so the earlier history survives on disk.
    EXPECT_EQ(env.readFile("word-progress.json"), good) << "nothing written";

    // Pending events and diagnostics are worked off first, because the checks below read the log
    // and the error history.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Diagnostics::drain();
    EXPECT_TRUE(env.readFile(Diagnostics::kFileName).contains("E store: word-progress.json not encoded: "));
    EXPECT_TRUE(ErrorCenter::shared().hasShownOnce("save.word-progress"));
    // The error centre is shared by the whole process and may hold errors from other tests, so the
    // loop looks for a match anywhere and does not rely on count or position.
    bool reported = false;
    for (const AppError &error : ErrorCenter::shared().history())
        reported |= error.kind == AppErrorKind::saveFailed("word-progress");
    EXPECT_TRUE(reported);
}
