// Deleting the race points in virtual time on fake sockets.
#include <QFuture>

#include "app/foundation/settings/AppSettings.h"
#include "app/race/RaceClientFixture.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/client/RacePointsReset.h"

namespace quendal::testing {
namespace {

// Runs the reset against fake sockets and virtual time. A token and some stats are stored first,
// then a test plays the server's answer, moves the clock and checks whether the stored identity
// was replaced or kept.
class RacePointsReset : public RaceClientFixture {
protected:
    void SetUp() override
    {
        token = RaceIdentity(env.settings()).storedToken();
        RaceIdentity(env.settings()).storeStats({{"A1", 50}});
    }
    QFuture<bool> reset(const QString &server = QStringLiteral("ws://race.test"))
    {
        // The fixture carries the same name as the class it tests, so the call needs the quendal::
        // prefix to reach the real one.
        return quendal::RacePointsReset::start(server, env.settings(), env.time(), env.time(), sockets.factory());
    }
    QString token;
};

TEST_F(RacePointsReset, AConfirmedResetGivesAFreshIdentity)
{
    QFuture<bool> done = reset();
    sockets.socket().accept();
    EXPECT_EQ(sockets.last().message(0), (QJsonObject{{"t", "reset"}, {"token", token}}));
    advance(0.4);
    sockets.socket().receive(QJsonObject{{"t", "stats"}, {"points", QJsonObject{}}});
    // The answer alone does not finish the future. The wait looks for it every 0.2 s, so the next
    // check at 0.6 s does.
    EXPECT_FALSE(done.isFinished());
    advance(0.2);
    ASSERT_TRUE(done.isFinished()) << "at the first check after the answer";
    EXPECT_TRUE(done.result());
    EXPECT_NE(RaceIdentity(env.settings()).storedToken(), token);
    EXPECT_FALSE(env.settings().contains(QString::fromLatin1(RaceIdentity::kStatsKey)));
    EXPECT_EQ(sockets.last().closes, (std::vector<quint16>{1000}));
    EXPECT_EQ(logLines().last(), "I race: points reset confirmed by server");
}

TEST_F(RacePointsReset, ASilentServerChangesNothingAfterFortyChecks)
{
    QFuture<bool> done = reset();
    sockets.socket().accept();
    // 39 checks of 0.2 s make 7.8 s, and the fortieth at 8.0 s gives up.
    advance(7.8);
    EXPECT_FALSE(done.isFinished());
    advance(0.2);
    ASSERT_TRUE(done.isFinished());
    EXPECT_FALSE(done.result());
    EXPECT_EQ(RaceIdentity(env.settings()).storedToken(), token);
    EXPECT_EQ(RaceIdentity(env.settings()).storedStats(), (RaceIdentity::Stats{{"A1", 50}}));
    EXPECT_EQ(logLines().last(), QStringLiteral("W race: points reset not confirmed \u2013 nothing changed"));
}

TEST_F(RacePointsReset, AFailedClientEndsTheWaitAtTheNextCheck)
{
    // The space makes the host invalid, so this client fails without a server's answer.
    QFuture<bool> bad = reset(QStringLiteral("ws://exa mple"));
    advance(0.2);
    ASSERT_TRUE(bad.isFinished());
    EXPECT_FALSE(bad.result());

    QFuture<bool> refused = reset();
    sockets.socket().accept();
    sockets.socket().receive(QJsonObject{{"t", "error"}, {"msg", "bad_token"}});
    advance(0.2);
    ASSERT_TRUE(refused.isFinished());
    EXPECT_FALSE(refused.result());
    // A refusal leaves the old token in place, just as silence does.
    EXPECT_EQ(RaceIdentity(env.settings()).storedToken(), token);
}

} // namespace
} // namespace quendal::testing
