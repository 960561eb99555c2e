// The points rule and the SQLite store.
#include <atomic>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "server/PointsRule.h"
#include "server/PointsStore.h"

namespace quendal::server {
namespace {

// Checks how a finishing place becomes points, how a total becomes a league, and how the SQLite
// store keeps totals per token and key. The store is used in two ways: add and totals return their
// result directly, while requestAdd and requestReset answer through a callback that the test has
// to wait for. Reopening the same path shows what really reached the file. Where age matters, the
// test hands the store its own clock in seconds, so weeks pass without waiting.
TEST(PointsRuleTest, PaysTenPerRacerPlacedAtOrBehindFinishersOnly)
{
    // A finisher gets 10 * (field - place + 1): third of six is 10 * (6 - 3 + 1) = 40. Racing
    // alone pays nothing, and neither does a place outside 1 to field, such as 0 or 4 of 3.
    struct Case {
        int place, field;
        bool finished;
        int delta;
    } cases[] = {{1, 6, true, 60}, {6, 6, true, 10}, {3, 6, true, 40}, {1, 2, true, 20}, {2, 2, true, 10},
                 {1, 6, false, 0}, {1, 1, true, 0},  {0, 3, true, 0},  {4, 3, true, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(PointsRule::delta(c.place, c.field, c.finished), c.delta) << c.place << "/" << c.field;
}

TEST(PointsRuleTest, LeaguesByTotal)
{
    // A bound belongs to the higher league: 199 is bronze and 200 silver, 1999 platinum and 2000
    // diamond. A total below zero still has a league.
    const std::pair<qint64, const char *> cases[] = {{-5, "bronze"}, {199, "bronze"}, {200, "silver"},
                                                     {500, "gold"},  {1999, "platinum"}, {2000, "diamond"}};
    for (const auto &[total, league] : cases)
        EXPECT_EQ(PointsRule::league(total), QLatin1String(league)) << total;
}

TEST(SqlitePointsStoreTest, TotalsSurviveReopeningAndResetDeletesOneToken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.sqlite"));
    {
        // The inner block destroys this store before the file is opened again, so the totals read
        // below come from the file and not from memory.
        const auto store = openSqlitePointsStore(path);
        EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 20), 20);
        EXPECT_EQ(store->add(QStringLiteral("a"), QStringLiteral("A1"), 10), 30);
        store->add(QStringLiteral("a"), QStringLiteral("FA-A1"), 60);
        store->add(QStringLiteral("b"), QStringLiteral("A1"), 10);
    }
    const auto store = openSqlitePointsStore(path);
    EXPECT_EQ(store->totals(QStringLiteral("a")),
              (PointsStore::Totals{{QStringLiteral("A1"), 30}, {QStringLiteral("FA-A1"), 60}}));
    store->reset(QStringLiteral("a"));
    // Resetting removes the token's entries under both keys; the result is an empty map, not keys
    // with a total of 0.
    EXPECT_TRUE(store->totals(QStringLiteral("a")).empty());
    EXPECT_EQ(store->totals(QStringLiteral("b")).at(QStringLiteral("A1")), 10);
}

// The writer waits for the disk on a thread of its own: the caller goes on at once, and the answer
// comes once the award is on disk, in the order asked.
TEST(SqlitePointsStoreTest, AwardsAreWrittenWithoutHoldingUpTheCallerAndAnsweredOnceStored)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.sqlite"));
    // Opened before the lock is taken, so it is the requests below that meet a held file, not the
    // opening.
    auto store = openSqlitePointsStore(path);
    // Another writer holds the file for now, as a slow disk would.
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would hold nothing until its
        // first write.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));

        std::vector<qint64> totals;
        // A failed award is recorded as -1: it still counts towards the 50 answers but fails the
        // check of its total. The callbacks write to locals by reference, so the test must not
        // leave the block before they have all run.
        for (int i = 0; i < 50; ++i)
            store->requestAdd(QStringLiteral("a"), QStringLiteral("A1"), 10, QStringLiteral("race-%1").arg(i),
                              [&](const std::optional<PointsStore::Added> &added) { totals.push_back(added ? added->total : -1); });
        bool reset = false;
        store->requestReset(QStringLiteral("b"), [&](const std::optional<bool> &done) { reset = done.value_or(false); });
        EXPECT_TRUE(totals.empty()) << "nothing is answered while the file is held";
        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
        // The wait keeps processing events, so answers can arrive meanwhile. A failed reset leaves
        // the flag false and lets the wait run out.
        ASSERT_TRUE(QTest::qWaitFor([&] { return totals.size() == 50 && reset; }, 10'000));
        // Each answer holds the running total at its own turn, 10, 20 and so on up to 500, so a
        // swapped or lost award shows at its index.
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(totals[std::size_t(i)], 10 * (i + 1)) << i;
        holder.close();
    }
    // Qt wants no query or database object left on a connection when it is removed; the end of the
    // block has destroyed both.
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    // This is the smart pointer's reset, which ends the store; it does not delete points as
    // store->reset(token) does.
    store.reset(); // as after a crash: only what is on disk counts
    EXPECT_EQ(openSqlitePointsStore(path)->totals(QStringLiteral("a")).at(QStringLiteral("A1")), 500);
}

TEST(SqlitePointsStoreTest, AnUnopenableFileIsAnError)
{
    QTemporaryDir dir;
    // SQLite creates a missing file but not its folders, so opening fails.
    EXPECT_THROW(openSqlitePointsStore(dir.filePath(QStringLiteral("missing/folder/points.sqlite"))), PointsStoreError);
}

} // namespace
} // namespace quendal::server

namespace quendal::server {
namespace {

TEST(SqlitePointsStoreTest, TokensOfOneRaceThatNeverComeBackGoAfterThirtyDaysAndEveryOtherStays)
{
    QTemporaryDir dir;
    // Atomic because the store has a thread of its own that may read the clock while the test
    // moves it. Declared before the store, it also outlives it.
    std::atomic<qint64> now{1'700'000'000};
    const auto store = openSqlitePointsStore(dir.filePath(QStringLiteral("points.sqlite")), [&] { return now.load(); });
    const QString once = QStringLiteral("once"), returning = QStringLiteral("returning"), learner = QStringLiteral("learner");
    store->add(once, QStringLiteral("A1"), 60);
    store->add(returning, QStringLiteral("A1"), 20);
    store->add(learner, QStringLiteral("A1"), 20);
    store->add(learner, QStringLiteral("EN-A1"), 50);
    store->add(learner, QStringLiteral("A1"), 50); // 70 in one key
    now += 20 * 86'400;
    // Reading the totals renews the time the token was last seen, so after 31 days in all it has
    // been away for only 11.
    store->totals(returning); // greeted again
    now += 11 * 86'400;
    store->add(QStringLiteral("today"), QStringLiteral("A1"), 10); // the writer compacts before it
    // Read only after the compaction, since a read is what renewed the returning token.
    EXPECT_TRUE(store->totals(once).empty()) << "one race's points, not seen for 31 days";
    EXPECT_EQ(store->totals(returning).at(QStringLiteral("A1")), 20) << "seen 11 days ago";
    EXPECT_EQ(store->totals(learner).at(QStringLiteral("A1")), 70) << "more than one race's points stay";
    // 50 is less than the 60 that was removed above, so a token is judged as a whole and not key
    // by key.
    EXPECT_EQ(store->totals(learner).at(QStringLiteral("EN-A1")), 50);
}

} // namespace
} // namespace quendal::server

namespace quendal::server {
namespace {

TEST(SqlitePointsStoreTest, AFileOfBeforeTheLastSeenTimeKeepsEveryTotal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.sqlite"));
    {
        QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
        old.setDatabaseName(path);
        ASSERT_TRUE(old.open());
        QSqlQuery query(old);
        // Built with plain SQL because the table must lack a last-seen time; the store has to
        // accept it and add to the totals already in it, here 10 + 10 = 20.
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE points (token TEXT NOT NULL, key TEXT NOT NULL, "
                                              "total INTEGER NOT NULL, PRIMARY KEY (token, key))")));
        ASSERT_TRUE(query.exec(QStringLiteral("INSERT INTO points VALUES ('small', 'A1', 10), ('big', 'A1', 900)")));
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("old"));
    std::atomic<qint64> now{1'700'000'000};
    const auto store = openSqlitePointsStore(path, [&] { return now.load(); });
    EXPECT_EQ(store->add(QStringLiteral("small"), QStringLiteral("A1"), 10), 20);
    EXPECT_EQ(store->totals(QStringLiteral("big")).at(QStringLiteral("A1")), 900);
    // 29 days stay just below the thirty-day limit.
    now += 29 * 86'400;
    store->add(QStringLiteral("other"), QStringLiteral("A1"), 10);
    EXPECT_EQ(store->totals(QStringLiteral("big")).at(QStringLiteral("A1")), 900) << "counted as seen when the file opened";
}

} // namespace
} // namespace quendal::server
