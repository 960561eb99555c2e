// The points rule and the SQLite store.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "server/PointsRule.h"
#include "server/PointsStore.h"

namespace quendal::server {
namespace {

TEST(PointsRuleTest, PaysTenPerRacerPlacedAtOrBehindFinishersOnly)
{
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
    EXPECT_TRUE(store->totals(QStringLiteral("a")).empty());
    EXPECT_EQ(store->totals(QStringLiteral("b")).at(QStringLiteral("A1")), 10);
}

TEST(SqlitePointsStoreTest, AnUnopenableFileIsAnError)
{
    QTemporaryDir dir;
    EXPECT_THROW(openSqlitePointsStore(dir.filePath(QStringLiteral("missing/folder/points.sqlite"))), PointsStoreError);
}

} // namespace
} // namespace quendal::server
