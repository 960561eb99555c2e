// Private rooms in virtual time: seats, errors, relaying, results, points, reconnection, host
// hand-over and the end of rooms.
#include <QJsonArray>
#include <QRegularExpression>

#include "server/HubFixture.h"
#include "server/JoinGuard.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

// Time moves only when a test calls advance, and answers are there as soon as a message is sent,
// so the times and counts below are exact. last() gives the newest message of a type that a peer
// has received and count() how many there were, so a check has to follow directly on the step it
// is about. pair() seats a host and a guest with the tokens ta and tb.
class RoomsTest : public HubFixture {};

QJsonArray players(const QJsonObject &m)
{
    return m.value(QLatin1String("players")).toArray();
}

QString id(const QJsonObject &m)
{
    return m.value(QLatin1String("id")).toString();
}

TEST_F(RoomsTest, CreateAndJoinSeatRacersAndNeverRevealATokenToOthers)
{
    FakePeer &host = connect();
    const QString code = create(host, QStringLiteral("token-host"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-HJ-NP-Z]{6}$")).match(code).hasMatch()) << code.toStdString();
    const QJsonObject room = host.last(QStringLiteral("room"));
    EXPECT_EQ(room.value("you").toString(), room.value("host").toString());
    EXPECT_EQ(room.value("state").toString(), "lobby");
    EXPECT_FALSE(room.value("public").toBool(true));
    EXPECT_EQ(room.value("count").toInt(), 8);
    EXPECT_EQ(host.count(QStringLiteral("stats")), 1);

    FakePeer &guest = connect();
    // The code goes in with lower-case letters and a blank at each end and still finds the room,
    // so the server evens out what a person typed.
    join(guest, QStringLiteral("token-guest"), QStringLiteral(" ") + code.toLower() + QStringLiteral(" "));
    const QJsonObject guestRoom = guest.last(QStringLiteral("room"));
    ASSERT_EQ(players(guestRoom).size(), 2);
    EXPECT_EQ(guestRoom.value("code").toString(), code);
    const QJsonObject joined = host.last(QStringLiteral("joined")).value("player").toObject();
    EXPECT_EQ(joined.value("id").toString(), guestRoom.value("you").toString());
    EXPECT_NE(players(guestRoom)[0].toObject().value("color"), players(guestRoom)[1].toObject().value("color"));
    EXPECT_NE(players(guestRoom)[0].toObject().value("lane"), players(guestRoom)[1].toObject().value("lane"));
    for (const FakePeer *peer : {&host, &guest})
        for (const QJsonObject &m : peer->received)
            EXPECT_FALSE(QJsonDocument(m).toJson().contains("token-")) << QJsonDocument(m).toJson().toStdString();
}

TEST_F(RoomsTest, GreetingsAndRoomMessagesThatCannotBeServedGetTheirErrorCode)
{
    FakePeer &host = connect();
    const QString code = create(host, QStringLiteral("h"));
    std::vector<FakePeer *> guests;
    // The host and five guests fill the six seats, so the next join is refused; it gets the same
    // not_found as an unknown code below.
    for (int i = 0; i < 5; ++i) {
        guests.push_back(&connect());
        join(*guests.back(), QStringLiteral("g%1").arg(i), code);
    }
    FakePeer &seventh = connect();
    join(seventh, QStringLiteral("late"), code);
    EXPECT_EQ(seventh.last(QStringLiteral("error")).value("msg").toString(), "not_found") << "a full room";

    FakePeer &stranger = connect();
    join(stranger, QStringLiteral("s"), QStringLiteral("ZZZZZZ"));
    EXPECT_EQ(stranger.last(QStringLiteral("error")).value("msg").toString(), "not_found");
    send(stranger, {{"t", "advance"}, {"progress", 1}});
    EXPECT_EQ(stranger.last(QStringLiteral("error")).value("msg").toString(), "no_room");
    send(stranger, {{"t", "search"}, {"level", "A1"}});
    EXPECT_EQ(stranger.last(QStringLiteral("error")).value("msg").toString(), "bad_token");

    // One guest leaves first, so there is a seat free when the latecomer asks and the refusal can
    // only come from the running race.
    send(*guests[0], {{"t", "leave"}});
    startRace(host);
    FakePeer &latecomer = connect();
    join(latecomer, QStringLiteral("late2"), code);
    EXPECT_EQ(latecomer.last(QStringLiteral("error")).value("msg").toString(), "not_found") << "a running race";
    startRace(host);
    EXPECT_EQ(host.last(QStringLiteral("error")).value("msg").toString(), "race_run");
    // Unknown and malformed messages change nothing.
    const int before = int(host.received.size());
    send(*guests[1], {{"t", "fly"}, {"to", "moon"}});
    // Text where a number belongs is not read as 0: the whole advance is dropped, and neither does
    // the sender get an error nor the host a relay.
    send(*guests[1], {{"t", "advance"}, {"progress", "three"}, {"finished", "yes"}});
    EXPECT_EQ(guests[1]->count(QStringLiteral("error")), 0);
    EXPECT_EQ(host.received.size(), std::size_t(before)) << "an advance without a readable progress is dropped";
}

// One address's failures alone: the bound on everyone's has a test of its own.
class OneAddressJoinsTest : public RoomsTest {
protected:
    void SetUp() override
    {
        // Zero lifts the shared bound rather than forbidding failures: the test below fails one
        // join after another with no time passing between them.
        limits.failedJoinsPerSecond = 0;
        RoomsTest::SetUp();
    }
};

TEST_F(OneAddressJoinsTest, FailedJoinsOfOneAddressAreSlowedDownMoreAndMore)
{
    auto [a, b, code] = pair();
    FakePeer &guesser = connect();
    guesser.from = QStringLiteral("203.0.113.9");
    // Clearing first makes last() see this attempt alone; an empty answer means there was no
    // error, so the join went through.
    const auto answer = [&](const QString &tried) {
        guesser.clear();
        join(guesser, QStringLiteral("guesser"), tried);
        return guesser.last(QStringLiteral("error")).value("msg").toString();
    };
    for (int i = 0; i < JoinGuard::kFreeFailures; ++i)
        EXPECT_EQ(answer(QStringLiteral("QQQQQ%1").arg(QChar('A' + i))), "not_found") << i;
    EXPECT_EQ(answer(QStringLiteral("QQQQQZ")), "not_found") << "one more failure, and a block of a second";
    // The right code gets the same answer as a wrong one, so during a block a guesser cannot tell
    // whether it hit.
    EXPECT_EQ(answer(code), "slow_down") << "even the right code waits";
    FakePeer &neighbour = connect();
    neighbour.from = QStringLiteral("203.0.113.10");
    join(neighbour, QStringLiteral("neighbour"), code);
    EXPECT_EQ(neighbour.last(QStringLiteral("room")).value("code").toString(), code) << "another address is not blocked";

    // The first block of one second is just over, so the next wrong code is looked at again; being
    // another failure, it starts a block of twice the length.
    advance(1s);
    EXPECT_EQ(answer(QStringLiteral("QQQQQY")), "not_found");
    advance(1s);
    EXPECT_EQ(answer(code), "slow_down") << "the next block lasts two seconds";
    // Two seconds after the last failure the right code is accepted. The attempt refused during
    // the block therefore did not make it longer.
    advance(1s);
    EXPECT_TRUE(answer(code).isEmpty());
    EXPECT_EQ(guesser.last(QStringLiteral("room")).value("code").toString(), code);
}

TEST_F(RoomsTest, TwoRacersRaceToResultsAndPointsWithTheServersFinishingTimes)
{
    auto [a, b, code] = pair();
    const QString idA = a.last(QStringLiteral("room")).value("you").toString();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();

    send(b, {{"t", "newRace"}, {"definition", definition()}}); // not the host: ignored
    EXPECT_EQ(a.count(QStringLiteral("race")), 0);
    startRace(a);
    const QJsonObject race = b.last(QStringLiteral("race"));
    EXPECT_EQ(race.value("definition").toObject(), definition());
    EXPECT_EQ(players(race).size(), 2);
    const qint64 startedAt = race.value("startedAt").toInteger();
    EXPECT_GT(startedAt, 1'700'000'000'000);
    EXPECT_EQ(race.value("now").toInteger(), startedAt);

    advance(4s);
    // The message says only that a cross was made; the counts of 1 and 1 in the relay are the
    // server's own.
    send(a, {{"t", "mistake"}, {"cross", true}});
    EXPECT_EQ(b.last(QStringLiteral("mistake")), (QJsonObject{{"t", "mistake"}, {"id", idA}, {"cross", true}, {"mistakes", 1}, {"crosses", 1}}));
    send(a, {{"t", "horn"}});
    EXPECT_EQ(b.last(QStringLiteral("horn")), (QJsonObject{{"t", "horn"}, {"id", idA}}));
    // The bell character between the emoji is removed and the rest is cut to eight. It does not
    // use up a place: had it counted towards the eight, only seven would be left.
    send(b, {{"t", "emoji"}, {"e", QStringLiteral("🎉\u0007🎉🎉🎉🎉🎉🎉🎉🎉🎉🎉")}});
    EXPECT_EQ(a.last(QStringLiteral("emoji")).value("e").toString(), QStringLiteral("🎉🎉🎉🎉🎉🎉🎉🎉"));
    EXPECT_EQ(id(a.last(QStringLiteral("emoji"))), idB);
    // Every relay reaches the sender too (the app shows only others' and takes its own counts).
    EXPECT_EQ(a.last(QStringLiteral("mistake")), b.last(QStringLiteral("mistake")));
    EXPECT_EQ(a.last(QStringLiteral("horn")), b.last(QStringLiteral("horn")));
    EXPECT_EQ(b.last(QStringLiteral("emoji")), a.last(QStringLiteral("emoji")));
    send(a, {{"t", "advance"}, {"progress", 1}, {"finished", false}, {"mistakes", 1}, {"crosses", 1}});
    EXPECT_EQ(b.last(QStringLiteral("advance")).value("progress").toInt(), 1);
    EXPECT_EQ(a.last(QStringLiteral("advance")).value("progress").toInt(), 1) << "the sender hears its own advance";

    // 4 s and 8.5 s make the finishing time of 12.5 s, told in seconds; two seconds later a
    // finishes at 14.5 s.
    advance(8500ms);
    finish(b);
    const QJsonObject finishB = a.last(QStringLiteral("advance"));
    EXPECT_EQ(id(finishB), idB);
    EXPECT_TRUE(finishB.value("finished").toBool());
    EXPECT_DOUBLE_EQ(finishB.value("time").toDouble(), 12.5);
    EXPECT_EQ(a.count(QStringLiteral("results")), 0);
    advance(2s);
    finish(a);

    const QJsonArray results = players(a.last(QStringLiteral("results")));
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0].toObject().value("id").toString(), idB);
    EXPECT_EQ(results[0].toObject().value("place").toInt(), 1);
    EXPECT_DOUBLE_EQ(results[1].toObject().value("finish").toDouble(), 14.5);
    // First of two earns 20 points and second 10. As tb had none before, its total equals its
    // delta.
    EXPECT_EQ(b.last(QStringLiteral("points")),
              (QJsonObject{{"t", "points"}, {"delta", 20}, {"total", 20}, {"league", "bronze"}, {"place", 1}, {"level", "A1"}}));
    EXPECT_EQ(a.last(QStringLiteral("points")).value("delta").toInt(), 10);
    EXPECT_EQ(points.totals(QStringLiteral("tb")).at(QStringLiteral("A1")), 20);

    // The rematch poll is relayed once the race is over; a new round starts from the host.
    send(b, {{"t", "vote"}, {"yes", true}});
    EXPECT_EQ(a.last(QStringLiteral("vote")), (QJsonObject{{"t", "vote"}, {"id", idB}, {"yes", true}}));
    EXPECT_EQ(b.last(QStringLiteral("vote")), a.last(QStringLiteral("vote")));
    // The host can start again now that the race is over. Progress begins at 0, so the stations of
    // the first round do not carry over.
    startRace(a);
    EXPECT_EQ(b.count(QStringLiteral("race")), 2);
    EXPECT_EQ(players(b.last(QStringLiteral("race")))[0].toObject().value("progress").toInt(), 0);
}

TEST_F(RoomsTest, SixRacersArePlacedByFinishTimeThenProgressAndPaidByPlace)
{
    FakePeer &host = connect();
    const QString code = create(host, QStringLiteral("t0"));
    std::vector<FakePeer *> racers{&host};
    for (int i = 1; i < 6; ++i) {
        racers.push_back(&connect());
        join(*racers.back(), QStringLiteral("t%1").arg(i), code);
    }
    startRace(host);
    // Racers 5 … 2 finish in that order, 1 stops at station 3 and leaves the race, 0 stops at 2.
    send(*racers[0], {{"t", "advance"}, {"progress", 2}});
    send(*racers[1], {{"t", "advance"}, {"progress", 3}});
    // Leaving the race ends racer 1's run but not its seat, and its progress of 3 still counts for
    // the placing.
    send(*racers[1], {{"t", "leaveRace"}});
    EXPECT_EQ(id(racers[2]->last(QStringLiteral("left"))), racers[1]->last(QStringLiteral("room")).value("you").toString());
    // One second between finishes gives each its own time: racer 5 after 1 s, racer 2 after 4 s.
    for (int i = 5; i >= 2; --i) {
        advance(1s);
        finish(*racers[std::size_t(i)]);
    }
    // Racer 0 has neither finished nor left, so the race stays open until the host ends it.
    EXPECT_EQ(host.count(QStringLiteral("results")), 0);
    send(host, {{"t", "endRace"}});
    EXPECT_EQ(racers[3]->count(QStringLiteral("ended")), 1);

    // Finishers take places 1 to 4 by time, worth 60, 50, 40 and 30 points. The rest follow by
    // progress: racer 1 with 3 stations is fifth, although it left, racer 0 with 2 is sixth, and
    // neither earns points.
    const int expected[6][2] = {{6, 0}, {5, 0}, {4, 30}, {3, 40}, {2, 50}, {1, 60}}; // place, delta
    for (int i = 0; i < 6; ++i) {
        const QJsonObject award = racers[std::size_t(i)]->last(QStringLiteral("points"));
        EXPECT_EQ(award.value("place").toInt(), expected[i][0]) << i;
        EXPECT_EQ(award.value("delta").toInt(), expected[i][1]) << i;
    }
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].field, 6);
}

TEST_F(RoomsTest, AReconnectionInTheMiddleOfARaceKeepsTheSeat)
{
    auto [a, b, code] = pair();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    startRace(a);
    send(b, {{"t", "advance"}, {"progress", 2}, {"mistakes", 1}, {"crosses", 0}});
    hub->disconnected(b);
    EXPECT_EQ(a.last(QStringLiteral("online")), (QJsonObject{{"t", "online"}, {"id", idB}, {"online", false}}));
    // Ten seconds are within the grace, and the race clock runs on meanwhile; the returning racer
    // can tell from now minus startedAt that 10,000 ms have passed.
    advance(10s);

    FakePeer &b2 = connect();
    join(b2, QStringLiteral("tb"), code);
    const QJsonObject room = b2.last(QStringLiteral("room"));
    EXPECT_EQ(room.value("you").toString(), idB);
    EXPECT_EQ(room.value("state").toString(), "running");
    // The definition comes along with the room, since the new connection has not heard the race
    // message.
    EXPECT_EQ(room.value("definition").toObject(), definition());
    EXPECT_EQ(room.value("now").toInteger() - room.value("startedAt").toInteger(), 10'000);
    EXPECT_EQ(players(room).size(), 2);
    EXPECT_EQ(players(room)[1].toObject().value("progress").toInt(), 2);
    EXPECT_EQ(a.last(QStringLiteral("online")), (QJsonObject{{"t", "online"}, {"id", idB}, {"online", true}}));
    EXPECT_EQ(a.count(QStringLiteral("joined")), 1) << "no second seat";

    finish(b2);
    advance(1s);
    finish(a);
    EXPECT_EQ(b2.last(QStringLiteral("points")).value("place").toInt(), 1);
}

TEST_F(RoomsTest, ATokenGreetingFromANewConnectionTellsTheOldOneAndClosesIt)
{
    auto [a, b, code] = pair();
    const QString idA = a.last(QStringLiteral("room")).value("you").toString();
    FakePeer &a2 = connect();
    // The old connection is still open when the same token joins again. The newer one wins, so a
    // client that lost contact need not wait for the server to notice.
    join(a2, QStringLiteral("ta"), code);
    EXPECT_EQ(a2.last(QStringLiteral("room")).value("you").toString(), idA) << "the seat moves over";
    EXPECT_EQ(a.last(QStringLiteral("error")).value("msg").toString(), "replaced");
    EXPECT_EQ(a.closedWith, QStringLiteral("replaced"));
    EXPECT_FALSE(a2.closedWith);
    EXPECT_FALSE(b.closedWith);

    // The same for a search taken over by another connection.
    FakePeer &s1 = connect();
    send(s1, hello("search", QStringLiteral("seeker"), {{"level", "B2"}}));
    FakePeer &s2 = connect();
    send(s2, hello("search", QStringLiteral("seeker"), {{"level", "B2"}}));
    EXPECT_EQ(s1.last(QStringLiteral("error")).value("msg").toString(), "replaced");
    EXPECT_EQ(s1.closedWith, QStringLiteral("replaced"));
    // One waiting searcher, not two: the second search took the first one's place in the queue.
    EXPECT_EQ(hub->waiting(), 1);
}

// Races with the bound on how fast a person answers: a station a second.
class ProgressRulesTest : public RoomsTest {
protected:
    void SetUp() override
    {
        // A progress of n therefore needs n seconds of race time: 3 stations need 3 s, the finish
        // of a five-station race 5 s.
        timing.fastestStation = 1s;
        RoomsTest::SetUp();
    }
};

TEST_F(ProgressRulesTest, ProgressOnlyMovesOnWithinTheRaceAndTheFinishIsTheLastStation)
{
    auto [a, b, code] = pair();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    startRace(a);
    advance(3s);
    const auto heard = [&] { return a.count(QStringLiteral("advance")); };
    send(b, {{"t", "advance"}, {"progress", 1}, {"finished", true}});
    EXPECT_EQ(heard(), 0) << "a finish before the last station";
    send(b, {{"t", "advance"}, {"progress", 6}});
    EXPECT_EQ(heard(), 0) << "beyond the five stations";
    send(b, {{"t", "advance"}, {"finished", true}});
    EXPECT_EQ(heard(), 0) << "no progress at all";
    // Finished is left out here and the relay fills in false; without a finish there is no time in
    // it.
    send(b, {{"t", "advance"}, {"progress", 2}, {"mistakes", 1}, {"crosses", 0}});
    ASSERT_EQ(heard(), 1);
    EXPECT_EQ(a.last(QStringLiteral("advance")),
              (QJsonObject{{"t", "advance"}, {"id", idB}, {"progress", 2}, {"finished", false}, {"mistakes", 1}, {"crosses", 0}}));
    // Only a value above the present 2 would move the racer on: the same station again counts as
    // little as an earlier one.
    for (int back : {2, 1, 0})
        send(b, {{"t", "advance"}, {"progress", back}});
    EXPECT_EQ(heard(), 1) << "progress does not go back or stand still";

    advance(2s);
    // 3 s and 2 s make exactly the 5 s that five stations need, so reaching the bound is enough.
    send(b, {{"t", "advance"}, {"progress", 5}, {"finished", true}});
    EXPECT_TRUE(a.last(QStringLiteral("advance")).value("finished").toBool());
    EXPECT_DOUBLE_EQ(a.last(QStringLiteral("advance")).value("time").toDouble(), 5.0);
    send(b, {{"t", "advance"}, {"progress", 5}, {"finished", true}});
    EXPECT_EQ(heard(), 2) << "a finish counts once";
}

TEST_F(ProgressRulesTest, AStationClaimedSoonerThanAPersonCouldAnswerCountsOnlyFromThen)
{
    auto [a, b, code] = pair();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    startRace(a);
    advance(500ms);
    // The claim is neither refused nor relayed yet: the server holds it until enough race time has
    // passed, and b need not send it again.
    finish(b); // five stations in half a second
    EXPECT_EQ(a.count(QStringLiteral("advance")), 0);
    advance(4s);
    EXPECT_EQ(a.count(QStringLiteral("advance")), 0) << "four and a half seconds are not five";
    advance(1s);
    ASSERT_EQ(a.count(QStringLiteral("advance")), 1) << "the tick lets it count";
    const QJsonObject finished = a.last(QStringLiteral("advance"));
    EXPECT_EQ(finished.value("id").toString(), idB);
    EXPECT_TRUE(finished.value("finished").toBool());
    EXPECT_GE(finished.value("time").toDouble(), 5.0) << "never faster than a person";

    // At 5.5 s of race time five stations are believable, so nothing is held back. a takes second
    // place behind the claim that was let through before, and as the last finish it brings the
    // results.
    finish(a); // in time: it counts at once
    ASSERT_EQ(a.count(QStringLiteral("results")), 1);
    EXPECT_EQ(a.last(QStringLiteral("points")).value("place").toInt(), 2);
}

TEST_F(ProgressRulesTest, ARaceWithoutStationsIsRefused)
{
    auto [a, b, code] = pair();
    // A definition without the stations field and one with an empty list are refused alike. The
    // room stays in the lobby, so the host can still send a proper race.
    send(a, {{"t", "newRace"}, {"definition", QJsonObject{{"id", "empty"}}}});
    EXPECT_EQ(a.last(QStringLiteral("error")).value("msg").toString(), "bad_race");
    send(a, {{"t", "newRace"}, {"definition", QJsonObject{{"id", "empty"}, {"stations", QJsonArray{}}}}});
    EXPECT_EQ(a.count(QStringLiteral("error")), 2);
    EXPECT_EQ(b.count(QStringLiteral("race")), 0);
    EXPECT_EQ(hub->room(code)->state(), Room::State::Lobby);
}

TEST_F(RoomsTest, ARacerOfflineBeyondTheGraceIsOutAndTheRaceEnds)
{
    auto [a, b, code] = pair();
    startRace(a);
    hub->disconnected(b);
    finish(a);
    // a has finished and b is offline, so only the grace holds the race open. One second short of
    // it nothing ends; once the full grace has passed, b is out and the results go out.
    advance(timing.offlineGrace - 1s);
    EXPECT_EQ(a.count(QStringLiteral("results")), 0);
    advance(1s);
    ASSERT_EQ(a.count(QStringLiteral("results")), 1);
    // a gets the 20 points of a winner among two: b still counts in the field even though it
    // dropped out.
    EXPECT_EQ(a.last(QStringLiteral("points")).value("delta").toInt(), 20);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].entries[1].token, "tb");
    EXPECT_EQ(outcomes[0].entries[1].delta, 0);
}

TEST_F(RoomsTest, ARacerBackAfterTheGraceHasItsSeatButIsOutOfTheRunningRace)
{
    auto [a, b, code] = pair();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    startRace(a);
    send(b, {{"t", "advance"}, {"progress", 2}});
    hub->disconnected(b);
    advance(timing.offlineGrace);
    EXPECT_EQ(id(a.last(QStringLiteral("left"))), idB) << "the others hear it is out";
    EXPECT_EQ(a.count(QStringLiteral("results")), 0) << "the race goes on for the host";

    FakePeer &b2 = connect();
    join(b2, QStringLiteral("tb"), code);
    const QJsonObject room = b2.last(QStringLiteral("room"));
    EXPECT_EQ(room.value("you").toString(), idB) << "its seat, not a new one";
    EXPECT_EQ(room.value("state").toString(), "running");
    // The seat keeps the progress of 2 it had when the connection went, but is flagged as left.
    EXPECT_TRUE(players(room)[1].toObject().value("left").toBool());
    EXPECT_EQ(players(room)[1].toObject().value("progress").toInt(), 2);
    const int heard = a.count(QStringLiteral("advance"));
    // After leaveRace a back undoes the leaving; after the grace it does not, and the advance that
    // follows is dropped as well.
    send(b2, {{"t", "back"}});
    send(b2, {{"t", "advance"}, {"progress", 3}});
    EXPECT_EQ(a.count(QStringLiteral("advance")), heard) << "not back into this race";
    finish(a);
    ASSERT_EQ(a.count(QStringLiteral("results")), 1);
    startRace(a);
    send(b2, {{"t", "advance"}, {"progress", 1}});
    EXPECT_EQ(a.last(QStringLiteral("advance")).value("id").toString(), idB) << "the next race is its own again";
}

TEST_F(RoomsTest, TheHostRoleMovesOnWhenTheHostLeavesOrStaysAway)
{
    auto [a, b, code] = pair();
    FakePeer &c = connect();
    join(c, QStringLiteral("tc"), code);
    const QString idA = a.last(QStringLiteral("room")).value("you").toString();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    const QString idC = c.last(QStringLiteral("room")).value("you").toString();

    send(a, {{"t", "leave"}});
    EXPECT_EQ(id(c.last(QStringLiteral("left"))), idA);
    EXPECT_EQ(id(c.last(QStringLiteral("host"))), idB);

    hub->disconnected(b);
    advance(timing.offlineGrace - 1s);
    EXPECT_EQ(id(c.last(QStringLiteral("host"))), idB) << "a short absence keeps the role";
    advance(1s);
    EXPECT_EQ(id(c.last(QStringLiteral("host"))), idC);
    // In the lobby an absent racer loses its seat after the grace, whereas in a running race the
    // seat is kept for its return.
    EXPECT_EQ(id(c.last(QStringLiteral("left"))), idB) << "the lobby seat is freed";
    // A race that starts proves c really has the role, since newRace from a racer who is not the
    // host is ignored.
    startRace(c);
    EXPECT_EQ(c.count(QStringLiteral("race")), 1);
}

TEST_F(RoomsTest, LeavingTheRaceAndComingBack)
{
    auto [a, b, code] = pair();
    const QString idB = b.last(QStringLiteral("room")).value("you").toString();
    startRace(a);
    send(b, {{"t", "leaveRace"}});
    EXPECT_EQ(id(a.last(QStringLiteral("left"))), idB);
    // Empties b's list, so that the room read below is the answer to back and not the one from
    // joining.
    b.clear();
    send(b, {{"t", "back"}});
    EXPECT_EQ(a.last(QStringLiteral("online")), (QJsonObject{{"t", "online"}, {"id", idB}, {"online", true}}));
    const QJsonObject room = b.last(QStringLiteral("room"));
    EXPECT_EQ(room.value("state").toString(), "running");
    EXPECT_FALSE(players(room)[1].toObject().value("left").toBool(true));
    // Asked again and again, "back" is answered once: the room is large, the question costs nothing.
    const std::size_t heardA = a.received.size(), heardB = b.received.size();
    for (int i = 0; i < 50; ++i)
        send(b, {{"t", "back"}});
    EXPECT_EQ(a.received.size(), heardA);
    EXPECT_EQ(b.received.size(), heardB);
    finish(a);
    EXPECT_EQ(a.count(QStringLiteral("results")), 0) << "the racer who came back still races";
}

TEST_F(RoomsTest, RoomsEndWhenEveryoneLeavesOrNobodyComesBack)
{
    FakePeer &a = connect();
    const QString code = create(a, QStringLiteral("ta"));
    send(a, {{"t", "leave"}});
    EXPECT_EQ(hub->roomCount(), 0);

    FakePeer &b = connect();
    const QString second = create(b, QStringLiteral("tb"));
    FakePeer &c = connect();
    join(c, QStringLiteral("tc"), second);
    startRace(b);
    // b finishes before both connections go. The race is not complete then, as c has not finished,
    // and it ends without anyone there to see it.
    finish(b);
    hub->disconnected(b);
    hub->disconnected(c);
    advance(timing.abandoned + 1s);
    EXPECT_EQ(hub->roomCount(), 0);
    ASSERT_EQ(outcomes.size(), 1u) << "the finisher's points are kept";
    EXPECT_EQ(points.totals(QStringLiteral("tb")).at(QStringLiteral("A1")), 20);
    FakePeer &d = connect();
    join(d, QStringLiteral("tb"), second);
    EXPECT_EQ(d.last(QStringLiteral("error")).value("msg").toString(), "not_found");
}

TEST_F(RoomsTest, PointsAreKeptPerLanguageAndLevelAndResetDeletesThem)
{
    // Two rounds with the same tokens, one per language. Both racers leave after each, so the next
    // round starts with new connections and a new room. learner finishes first each time and earns
    // 20 points.
    for (const char *lang : {"en", "de"}) {
        FakePeer &a = connect();
        const QString code = create(a, QStringLiteral("learner"), QLatin1String(lang));
        FakePeer &b = connect();
        join(b, QStringLiteral("rival"), code);
        startRace(a);
        finish(a);
        finish(b);
        send(a, {{"t", "leave"}});
        send(b, {{"t", "leave"}});
    }
    // A greeting is enough to read the points back. Those for German are kept under the plain
    // level A1, those for English under EN-A1.
    FakePeer &probe = connect();
    create(probe, QStringLiteral("learner"));
    EXPECT_EQ(probe.last(QStringLiteral("stats")).value("points").toObject(), (QJsonObject{{"A1", 20}, {"EN-A1", 20}}));
    FakePeer &reset = connect();
    send(reset, hello("reset", QStringLiteral("learner")));
    EXPECT_EQ(reset.last(QStringLiteral("stats")).value("points").toObject(), QJsonObject{});
    EXPECT_TRUE(points.totals(QStringLiteral("learner")).empty());
    // The reset touches one token only; the rival keeps its points under both keys.
    EXPECT_EQ(points.totals(QStringLiteral("rival")).size(), 2u);
}

// A store whose disk is full: it reads, and every write fails.
class FullDiskStore final : public PointsStore {
public:
    qint64 add(const QString &, const QString &, qint64, const QString &) override { throw PointsStoreError("disk full"); }
    Totals totals(const QString &) const override { return {}; }
    void reset(const QString &) override {}
};

TEST(RoomsStoreFailureTest, ARaceEndsForEveryoneButNobodyHearsOfPointsThatWereNotStored)
{
    VirtualTime time;
    FullDiskStore store;
    std::vector<RaceOutcome> outcomes;
    ServerTiming timing;
    // With no shortest station time and no lead-in, both racers can claim five stations at once
    // and the claims count without any time passing.
    timing.fastestStation = {};
    timing.leadIn = {};
    // The hub is built by hand here so that it gets the failing store; the one virtual time serves
    // as two of its arguments.
    RaceHub hub(time, time, store, timing, {}, [] { return 3u; });
    hub.setOutcomeObserver([&](const RaceOutcome &o) { outcomes.push_back(o); });
    FakePeer a, b;
    hub.connected(a);
    hub.connected(b);
    const auto send = [&](FakePeer &p, const char *json) { hub.received(p, *WireMessage::decode(json)); };
    send(a, R"({"t":"create","token":"ta"})");
    hub.received(b, *WireMessage::decode(QJsonDocument(QJsonObject{
        {"t", "join"}, {"token", "tb"}, {"code", a.last(QStringLiteral("room")).value("code")}}).toJson()));
    hub.received(a, *WireMessage::decode(QJsonDocument(QJsonObject{{"t", "newRace"}, {"definition", test::appRaceJson(5, "x")}}).toJson()));
    send(a, R"({"t":"advance","progress":5,"finished":true})");
    send(b, R"({"t":"advance","progress":5,"finished":true})");
    // The results do not depend on the store and still reach both racers; the points message is
    // held back.
    for (FakePeer *peer : {&a, &b}) {
        EXPECT_EQ(peer->last(QStringLiteral("results")).value("players").toArray().size(), 2);
        EXPECT_EQ(peer->count(QStringLiteral("points")), 0);
    }
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].entries[0].stored);
    // Even the first entry has a delta of 0 and is marked as not stored, so the outcome does not
    // claim points that exist nowhere.
    EXPECT_EQ(outcomes[0].entries[0].delta, 0);
    // A new race is accepted from the host, so the failed write did not leave the room stuck in
    // the old race.
    hub.received(a, *WireMessage::decode(QJsonDocument(QJsonObject{{"t", "newRace"}, {"definition", test::appRaceJson(5, "y")}}).toJson()));
    EXPECT_EQ(b.count(QStringLiteral("race")), 2) << "the room goes on";
}

} // namespace
} // namespace quendal::server::testing
