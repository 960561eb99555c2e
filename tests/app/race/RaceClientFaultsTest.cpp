// The race client against a scripted server double, for faults the real server never makes:
// a server that stops answering pings, frames too large, binary frames, a cut connection.
#include "QuendalPaths.h"
#ifdef QUENDAL_RACE_SERVER

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

#include "app/race/StoredRaceIdentity.h"
#include "app/race/client/RaceClient.h"
#include "support/ScriptedRaceServer.h"
#include "support/TempAppEnvironment.h"

namespace quendal::testing {
namespace {

using Phase = RaceClient::Status::Phase;

// Drives a race client over web sockets against a scripted server and checks that it notices a bad
// connection and comes back. SetUp scripts the answer to a join, then joins, so each test starts
// connected on server connection 0. Two kinds of time run side by side: the sockets need the real
// event loop, which waitFor spins, while the client's timers move only through advance. The tests
// therefore alternate between waiting for the network and moving the clock.
class RaceClientFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the join, or the greeting would find no answer. It echoes the code on
        // whichever connection asks, so a client that reconnects gets its room again.
        double_.onMessage = [this](int c, const QJsonObject &m) {
            if (m.value("t") == "join")
                double_.sendJson(c, {{"t", "room"}, {"code", m.value("code")}, {"you", "p1"}, {"players", QJsonArray{racer("p1")}}});
        };
        client.join(double_.url().toString(), QStringLiteral("AB12"));
        ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::connected); }));
    }
    static QJsonObject racer(const QString &id)
    {
        return {{"id", id}, {"name", id}, {"color", "red"}, {"lane", 0}, {"online", true}, {"progress", 0},
                {"mistakes", 0}, {"crosses", 0}, {"finished", false}};
    }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10'000); }
    // Rounded to whole milliseconds: 1.5 becomes 1500.
    void advance(double seconds) { env.time().advance(std::chrono::milliseconds(std::llround(seconds * 1000))); }

    TempAppEnvironment env;
    ScriptedRaceServer double_;
    // Declared last, so it is destroyed first, while the time, settings and server it uses still
    // exist.
    RaceClient client{env.time(), env.time(), makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings())};
};

TEST_F(RaceClientFaults, AServerThatWithholdsPongsIsDroppedAndLeftWithGoingAway)
{
    double_.answerPings = false;
    // The first 20 s bring a ping, and a missing pong alone changes nothing yet. The next 20 s
    // find it still missing and drop the connection within advance itself, so that status needs no
    // wait.
    advance(20);
    ASSERT_TRUE(waitFor([&] { return double_.pingsSeen == 1; }));
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
    advance(20);
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::reconnecting));
    ASSERT_TRUE(waitFor([&] { return !double_.isOpen(0); }));
    advance(1.5);
    ASSERT_TRUE(double_.waitForConnections(2));
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::connected); }));
    // Connections count from 0, so 1 is the new one, and it has greeted with a join by itself.
    EXPECT_EQ(double_.received.back().connection, 1);
    EXPECT_EQ(double_.received.back().message.value("t"), "join");
}

TEST_F(RaceClientFaults, PongsKeepAQuietConnection)
{
    int marks = 0;
    client.onMessage = [&](const RaceMessage &m) { marks += m.t == "mark"; };
    for (int i = 1; i <= 3; ++i) {
        advance(20);
        ASSERT_TRUE(waitFor([&] { return double_.pingsSeen == i; }));
        // Written after the pong on the same stream: once it is read, so is the pong.
        double_.sendJson(0, {{"t", "mark"}});
        ASSERT_TRUE(waitFor([&] { return marks == i; }));
    }
    // The fourth interval would end the connection if the third pong had not been counted.
    advance(20);
    EXPECT_EQ(client.status(), RaceClient::Status::of(Phase::connected));
}

TEST_F(RaceClientFaults, BinaryFramesAreReadAndOversizedOnesDropTheConnection)
{
    double_.sendBinary(0, QJsonDocument(QJsonObject{{"t", "joined"}, {"player", racer("p2")}}).toJson());
    ASSERT_TRUE(waitFor([&] { return client.players().size() == 2; }));
    // 5 << 20 is 5,242,880 bytes, more than the client accepts in one frame.
    double_.sendFrameOfSize(0, 5 << 20);
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::reconnecting); }));
    advance(1.5);
    ASSERT_TRUE(double_.waitForConnections(2));
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::connected); }));
}

TEST_F(RaceClientFaults, ACutConnectionReconnects)
{
    double_.drop(0);
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::reconnecting); }));
    // The count rises with the loss and returns to 0 once the client is connected again.
    EXPECT_EQ(client.attempts(), 1);
    advance(1.5);
    ASSERT_TRUE(waitFor([&] { return client.status() == RaceClient::Status::of(Phase::connected); }));
    EXPECT_EQ(client.attempts(), 0);
}

} // namespace
} // namespace quendal::testing

#endif
