// Public matchmaking in virtual time: the waiting list, the countdown, the public room and who
// builds its race.
#include <QJsonArray>

#include "server/HubFixture.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

// Searchers are put through the hub's queue in virtual time, and the tests read what each
// connection recorded. Every search opens a connection of its own and goes through the same
// decoding as client text. The hub groups searchers by level, counts down once two wait together,
// then opens a public room and asks one racer to build the race. That racer's newRace brings the
// definition to the others. Only advance moves the clock, so countdowns and timeouts run out
// exactly where a test says.
class MatchmakingTest : public HubFixture {
protected:
    // The reference stays valid while later searches add connections, because a deque does not
    // move its elements when it grows at the end.
    FakePeer &search(const QString &token, const char *level = "A2")
    {
        FakePeer &peer = connect();
        send(peer, hello("search", token, {{"level", level}, {"mode", "silent"}, {"lang", "en"}, {"country", "at"}}));
        return peer;
    }
};

TEST_F(MatchmakingTest, TwoSearchersCountDownIntoAPublicRoomWhoseFirstRacerBuilds)
{
    FakePeer &a = search(QStringLiteral("ta"));
    const QJsonObject alone = a.last(QStringLiteral("queue"));
    EXPECT_EQ(alone.value("players").toArray().size(), 1);
    EXPECT_FALSE(alone.contains("countdown"));
    EXPECT_EQ(alone.value("players").toArray()[0].toObject().value("country").toString(), "AT");
    search(QStringLiteral("other level"), "B1");
    // The B1 searcher joins neither this list nor its countdown, and still waits after the A2 room
    // has opened.
    EXPECT_EQ(a.last(QStringLiteral("queue")).value("players").toArray().size(), 1);

    FakePeer &b = search(QStringLiteral("tb"));
    EXPECT_EQ(b.last(QStringLiteral("queue")).value("countdown").toInt(), 15);
    advance(5s);
    // 5 of the 15 seconds are gone; the next 10 end the countdown and open the room.
    EXPECT_EQ(a.last(QStringLiteral("queue")).value("countdown").toInt(), 10);
    advance(10s);

    for (FakePeer *peer : {&a, &b}) {
        const QJsonObject room = peer->last(QStringLiteral("room"));
        EXPECT_TRUE(room.value("public").toBool());
        EXPECT_EQ(room.value("level").toString(), "A2");
        EXPECT_EQ(room.value("mode").toString(), "silent");
    }
    EXPECT_EQ(b.last(QStringLiteral("room")).value("players").toArray().size(), 2);
    // The racer announced to a carries the id that b's own room message gives as "you", so a was
    // in the room first.
    EXPECT_EQ(a.last(QStringLiteral("joined")).value("player").toObject().value("id"),
              b.last(QStringLiteral("room")).value("you"));
    // The searches name no station count; 10 is the greeting's default.
    EXPECT_EQ(a.last(QStringLiteral("build")), (QJsonObject{{"t", "build"}, {"level", "A2"}, {"mode", "silent"}, {"count", 10}}));
    EXPECT_EQ(b.count(QStringLiteral("build")), 0);
    EXPECT_EQ(hub->waiting(), 1);

    send(a, {{"t", "newRace"}, {"definition", definition()}});
    EXPECT_EQ(b.last(QStringLiteral("race")).value("definition").toObject(), definition());
    finish(a);
    finish(b);
    EXPECT_EQ(b.last(QStringLiteral("points")).value("level").toString(), "EN-A2");
}

TEST_F(MatchmakingTest, ASilentBuilderIsReplacedAndWithoutAnyBuilderTheRoomCloses)
{
    FakePeer &a = search(QStringLiteral("ta"));
    FakePeer &b = search(QStringLiteral("tb"));
    advance(timing.queueCountdown);
    ASSERT_EQ(a.count(QStringLiteral("build")), 1);
    // Neither racer ever sends newRace: the first timeout passes the request from a to b, the
    // second leaves nobody to ask.
    advance(timing.buildTimeout);
    ASSERT_EQ(b.count(QStringLiteral("build")), 1);
    advance(timing.buildTimeout);
    for (FakePeer *peer : {&a, &b})
        EXPECT_EQ(peer->last(QStringLiteral("error")).value("msg").toString(), "no_builder");
    EXPECT_EQ(hub->roomCount(), 0);
}

TEST_F(MatchmakingTest, SixSearchersMakeARoomAtOnceAndCancellingLeavesTheQueue)
{
    FakePeer &quitter = search(QStringLiteral("q"));
    send(quitter, {{"t", "cancel"}});
    EXPECT_EQ(quitter.count(QStringLiteral("cancelled")), 1);
    EXPECT_EQ(hub->waiting(), 0);

    std::vector<FakePeer *> six;
    for (int i = 0; i < 6; ++i)
        six.push_back(&search(QStringLiteral("t%1").arg(i)));
    // No time is advanced here: the sixth search opens the room by itself, without a countdown.
    EXPECT_EQ(hub->roomCount(), 1);
    EXPECT_EQ(six[5]->last(QStringLiteral("room")).value("players").toArray().size(), 6);
    EXPECT_EQ(quitter.count(QStringLiteral("room")), 0);

    // A racer who drops while waiting leaves the waiting list of the others.
    FakePeer &x = search(QStringLiteral("x"));
    FakePeer &y = search(QStringLiteral("y"));
    hub->disconnected(x);
    EXPECT_EQ(y.last(QStringLiteral("queue")).value("players").toArray().size(), 1);
    // With one searcher left the countdown is withdrawn, not merely paused.
    EXPECT_FALSE(y.last(QStringLiteral("queue")).contains("countdown"));
}

} // namespace
} // namespace quendal::server::testing
