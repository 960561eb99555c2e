// What a client that does not play by the app's rules gets: no relaying of races the app could
// not have built, no points faster than honest racing, no room held open by an idle racer.
#include <cmath>
#include <functional>

#include <QJsonArray>

#include "server/HubFixture.h"
#include "server/PointsBudget.h"

namespace quendal::server::testing {
namespace {

using namespace std::chrono_literals;

class AbuseTest : public HubFixture {
protected:
    // A private room of `tokens`, the first its host; every racer's connection, in that order.
    std::vector<FakePeer *> room(const std::vector<QString> &tokens)
    {
        // The host has to come first: the others can join only with the code its room returns.
        // Pointers are kept because each test drives the racers by their place in this list.
        std::vector<FakePeer *> racers{&connect()};
        const QString code = create(*racers[0], tokens[0]);
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            racers.push_back(&connect());
            join(*racers.back(), tokens[i], code);
        }
        return racers;
    }

    // One race of the shortest kind, finished in the order of `racers`; what the stores said.
    void race(const std::vector<FakePeer *> &racers)
    {
        startRace(*racers[0]);
        for (FakePeer *racer : racers) {
            // The 10 ms steps keep the finishes apart, so the order of `racers` is the order of
            // arrival.
            advance(10ms);
            finish(*racer);
        }
        advance(10s);
    }

    // Reads the points of level A1 only; a token without an entry there counts as 0, just like one
    // that raced and earned nothing.
    qint64 total(const QString &token) const
    {
        const auto totals = points.totals(token);
        const auto it = totals.find(QStringLiteral("A1"));
        return it == totals.end() ? 0 : it->second;
    }
};

// Wraps {"x": 1} in `depth` further objects, so nested(3) is four objects deep. It builds from the
// inside out in a loop, so a depth of 400 needs no recursion here.
QJsonObject nested(int depth)
{
    QJsonObject inner{{"x", 1}};
    for (int i = 0; i < depth; ++i)
        inner = QJsonObject{{"x", inner}};
    return inner;
}

// Every refused definition must earn the host "bad_race" and reach the guest in no form. After
// that, a valid race with unknown keys must arrive with those keys stripped and the rest as it
// was.
TEST_F(AbuseTest, OnlyARaceTheAppCouldBuildIsRelayed)
{
    const auto station = [](int i) { return test::appRaceJson(5).value("stations").toArray()[i].toObject(); };
    const auto withStations = [](QJsonArray stations) {
        QJsonObject d = test::appRaceJson(5);
        d.insert("stations", stations);
        return d;
    };
    // Spoils one key of one station in an otherwise valid race of five, so a refusal can only come
    // from that key. Qt's JSON accessors return copies, which is why the station is written back
    // into the array and the array into a new definition.
    const auto changed = [&](int i, const char *key, const QJsonValue &value) {
        QJsonArray stations = test::appRaceJson(5).value("stations").toArray();
        QJsonObject s = stations[i].toObject();
        s.insert(QLatin1String(key), value);
        stations[i] = s;
        return withStations(stations);
    };
    QJsonArray nineOptions;
    for (int i = 0; i < 9; ++i)
        nineOptions.append(QStringLiteral("o%1").arg(i));
    struct Case {
        const char *what;
        QJsonObject definition;
    } refused[] = {
        {"three null stations", withStations({QJsonValue(), QJsonValue(), QJsonValue()})},
        {"one station", test::appRaceJson(1)},
        {"four stations, one short of the shortest race", test::appRaceJson(4)},
        {"101 stations", test::appRaceJson(101)},
        {"no stations", QJsonObject{{"id", "x"}}},
        {"bare numbers for stations", withStations({1, 2, 3, 4, 5})},
        {"a kind the app does not know", changed(2, "kind", "essay")},
        {"a station out of order", changed(3, "number", 9)},
        {"an answer no option has", changed(1, "answer", 7)},
        {"nine options", changed(0, "options", nineOptions)},
        {"a prompt of 601 characters", changed(4, "prompt", QString(601, QLatin1Char('x')))},
        {"over 48 KiB in all", test::appRaceJson(100, "large", 500)},
        {"an object for a prompt", changed(0, "prompt", nested(3))},
        {"a deep nest for the options", changed(0, "options", QJsonArray{nested(400)})},
        {"a deep nest under a key the app does not know", changed(0, "extra", nested(400))},
    };
    for (const Case &c : refused) {
        // The case's text goes into the tokens, so each case gets a room and racers of its own. A
        // reused token would push out the connection it was seated on in an earlier case.
        auto racers = room({QStringLiteral("host-%1").arg(c.what), QStringLiteral("guest-%1").arg(c.what)});
        send(*racers[0], {{"t", "newRace"}, {"definition", c.definition}});
        EXPECT_EQ(racers[0]->last(QStringLiteral("error")).value("msg").toString(), "bad_race") << c.what;
        EXPECT_EQ(racers[1]->count(QStringLiteral("race")), 0) << c.what;
    }

    // What the app's reader does not know goes.
    auto racers = room({QStringLiteral("h"), QStringLiteral("g")});
    // The same unknown key was refused above when it was 400 deep. At nested(3) the race is
    // accepted and only the key is dropped, both inside a station and at the top of the
    // definition.
    QJsonObject definition = changed(0, "extra", nested(3));
    definition.insert("deep", nested(3));
    send(*racers[0], {{"t", "newRace"}, {"definition", definition}});
    const QJsonObject relayed = racers[1]->last(QStringLiteral("race")).value("definition").toObject();
    ASSERT_EQ(relayed.value("stations").toArray().size(), 5);
    EXPECT_FALSE(relayed.contains("deep"));
    EXPECT_FALSE(relayed.value("stations").toArray()[0].toObject().contains("extra"));
    // Compared with a freshly built station, to show that the stripping leaves known keys
    // unchanged.
    EXPECT_EQ(relayed.value("stations").toArray()[0].toObject().value("options"), station(0).value("options"));
}

// The shortest race the app builds, run at the app's fastest: its countdown, then a station a second.
class LeadInTest : public AbuseTest {
protected:
    // The timings are changed before the base SetUp runs, so whatever it builds from them already
    // sees these values. For five stations they make the earliest honest finish 4 s + 5 × 1 s = 9
    // s.
    void SetUp() override
    {
        timing.fastestStation = 1s;
        timing.leadIn = 4s;
        AbuseTest::SetUp();
    }
};

// A finish claimed too early is held back, not refused. The claim comes at 0.1 s; at 8.1 s the
// other racer has still heard nothing, and at 9.1 s the advance arrives, carrying a time of at
// least 9 s and not the 0.1 s claimed.
TEST_F(LeadInTest, NobodyFinishesTheShortestRaceSoonerThanTheCountdownAndAStationASecond)
{
    auto racers = room({QStringLiteral("a"), QStringLiteral("b")});
    startRace(*racers[0]);
    advance(100ms);
    finish(*racers[1]);
    advance(8s);
    EXPECT_EQ(racers[0]->count(QStringLiteral("advance")), 0) << "eight seconds are not nine";
    advance(1s);
    ASSERT_EQ(racers[0]->count(QStringLiteral("advance")), 1);
    EXPECT_GE(racers[0]->last(QStringLiteral("advance")).value("time").toDouble(), 9.0);
}

// The steps share one budget of 100 points an hour and 40 per opponent, so their order matters. A
// grant is the smallest of what was asked, what the hour has left and what the tightest opponent
// has left. Times are in milliseconds.
TEST(PointsBudgetTest, GrantsWithinTheHourAndAgainstEachOpponentOnly)
{
    PointsBudget budget({100, 40});
    const QString a = QStringLiteral("a"), b = QStringLiteral("b"), c = QStringLiteral("c");
    struct Step {
        const char *what;
        qint64 at;
        std::vector<QString> opponents;
        // Traced for `a`: two grants of 20 fill b's 40, so b blocks even the race shared with c.
        // Then c gives 30 and, cut at its own 40, 10 more, which makes 80 in the hour. The 50
        // asked against d and e is cut to the last 20. At 3,599,999 the hour is still full; at
        // 3,600,010 the first grants against b are an hour old and b pays again.
        int delta, granted;
    } steps[] = {
        {"first race against b", 0, {b}, 20, 20},
        {"second against b", 10, {b}, 20, 20},
        {"against b the pair's bound is reached", 20, {b}, 20, 0},
        {"a race with b in it pays nothing either", 30, {b, c}, 30, 0},
        {"against c alone it pays", 40, {c}, 30, 30},
        {"c's bound cuts the rest", 50, {c}, 30, 10},
        {"against d, e and f: the hour's bound", 60, {QStringLiteral("d"), QStringLiteral("e")}, 50, 20},
        {"nothing more within the hour", 3'599'999, {QStringLiteral("g")}, 10, 0},
        {"an hour after the first two races against b", 3'600'010, {b}, 20, 20},
    };
    for (const Step &s : steps)
        EXPECT_EQ(budget.grant(a, s.opponents, s.delta, s.at), s.granted) << s.what;
    EXPECT_EQ(budget.grant(b, {a}, 20, 60), 20) << "another token's budget is its own";
    // The last grant was at 3,600,010, well over an hour before this time, so pruning has to drop
    // every token's entries.
    budget.prune(10'000'000);
    EXPECT_EQ(budget.tracked(), 0u) << "an hour later nothing is kept";
}

TEST_F(AbuseTest, FarmingPointsInAPrivateRoomPaysNoMoreThanTheBoundsOfAnHour)
{
    const int perHour = limits.points.perHour, perOpponent = limits.points.perOpponent;
    // Two accounts of one person, winning in turns, race after race for an hour.
    auto pair = room({QStringLiteral("p1"), QStringLiteral("p2")});
    // The two swap places each time, so both collect wins. race() lets about 10 s pass for two
    // racers, so 200 races take some 2,004 s and stay within one hour, where no early grant can
    // age out and be earned again.
    for (int i = 0; i < 200; ++i)
        race(i % 2 ? std::vector{pair[1], pair[0]} : std::vector{pair[0], pair[1]});
    EXPECT_LE(total(QStringLiteral("p1")), perOpponent);
    EXPECT_LE(total(QStringLiteral("p2")), perOpponent);
    // The lower bound keeps the test from passing when nothing is paid at all; its slack of 20 is
    // the worth of one win.
    EXPECT_GE(total(QStringLiteral("p1")), perOpponent - 20) << "honest racing still pays";

    // Six tokens of one attacker, the same one winning every race.
    std::vector<QString> tokens;
    for (int i = 0; i < 6; ++i)
        tokens.push_back(QStringLiteral("six-%1").arg(i));
    auto six = room(tokens);
    for (int i = 0; i < 100; ++i)
        race(six);
    // All five opponents are charged in every race, so the pair bounds fill together and the
    // winner stops at whichever bound is lower.
    EXPECT_LE(total(tokens[0]), std::min(perHour, perOpponent));
    // Fresh opponents every race do not help either: the winner meets the hour's bound.
    auto &winner = connect();
    const QString code = create(winner, QStringLiteral("winner"));
    for (int i = 0; i < 100; ++i) {
        auto &fresh = connect();
        join(fresh, QStringLiteral("fresh-%1").arg(i), code);
        race({&winner, &fresh});
        // The guest leaves so that the next race is again between two. Each opponent is met once,
        // so the pair bound never bites and the total must land exactly on the hour's bound.
        send(fresh, {{"t", "leave"}});
    }
    EXPECT_EQ(total(QStringLiteral("winner")), perHour);

    // An hour on, it pays again.
    advance(1h);
    auto &next = connect();
    join(next, QStringLiteral("fresh-next"), code);
    race({&winner, &next});
    // With the old grants aged out, one win against a new opponent adds its full 20.
    EXPECT_EQ(total(QStringLiteral("winner")), perHour + 20);
}


// One token holds one seat. Whichever greeting it sends from a new connection, in the lobby or in
// the middle of a race, the old connection is told "replaced" and closed, the new one stays open,
// and the other racer in the old room hears exactly one "left".
TEST_F(AbuseTest, ATokenGreetingAnythingFromANewConnectionReplacesItsSeatedConnection)
{
    struct Case {
        const char *greeting;
        bool racing; // the old connection's room is in a race
    } cases[] = {{"create", false}, {"search", false}, {"join", false}, {"create", true}, {"search", true}, {"join", true}};
    for (const Case &c : cases) {
        const QString token = QStringLiteral("reused-%1-%2").arg(c.greeting).arg(c.racing);
        auto racers = room({token, token + QStringLiteral("-other")});
        if (c.racing)
            startRace(*racers[0]);
        FakePeer &elsewhere = connect();
        // A second room, so that the "join" case has a valid code for somewhere other than the
        // room the token already sits in.
        const QString otherRoom = create(elsewhere, token + QStringLiteral("-elsewhere"));
        FakePeer &again = connect();
        QJsonObject extra{{"level", "B1"}};
        if (std::string_view(c.greeting) == "join")
            extra.insert("code", otherRoom);
        send(again, hello(c.greeting, token, extra));
        const auto what = QStringLiteral("%1 %2").arg(c.greeting).arg(c.racing ? "racing" : "in the lobby").toStdString();
        EXPECT_EQ(racers[0]->last(QStringLiteral("error")).value("msg").toString(), "replaced") << what;
        EXPECT_EQ(racers[0]->closedWith, QStringLiteral("replaced")) << what;
        EXPECT_FALSE(again.closedWith) << what;
        EXPECT_EQ(racers[1]->count(QStringLiteral("left")), 1) << what;
    }
}


// Rooms are counted by the address that opened them, and hanging up gives nothing back. The
// address has to be set before `create`, since that greeting is what opens the room.
TEST_F(AbuseTest, OneAddressOpensOnlyItsShareOfRoomsEvenWhenItHangsUp)
{
    const int cap = limits.roomsPerAddress;
    ASSERT_GT(cap, 0);
    std::vector<FakePeer *> hosts;
    for (int i = 0; i < cap; ++i) {
        FakePeer &host = connect();
        host.from = QStringLiteral("10.0.0.1");
        ASSERT_FALSE(create(host, QStringLiteral("opener-%1").arg(i)).isEmpty()) << i;
        hosts.push_back(&host);
        hub->disconnected(host); // hung up: the room waits for its racer all the same
    }
    FakePeer &more = connect();
    more.from = QStringLiteral("10.0.0.1");
    send(more, hello("create", QStringLiteral("one-more"), {{"level", "A1"}}));
    // The refusal must leave no trace: the racer gets no room, and the hub still holds exactly
    // `cap` of them.
    EXPECT_EQ(more.last(QStringLiteral("error")).value("msg").toString(), "slow_down");
    EXPECT_EQ(more.count(QStringLiteral("room")), 0);
    EXPECT_EQ(hub->roomCount(), cap);

    FakePeer &neighbour = connect();
    neighbour.from = QStringLiteral("10.0.0.2");
    EXPECT_FALSE(create(neighbour, QStringLiteral("neighbour")).isEmpty()) << "another address is not held up";
    // A public race is nobody's room to count.
    FakePeer &seeker = connect();
    seeker.from = QStringLiteral("10.0.0.1");
    send(seeker, hello("search", QStringLiteral("seeker"), {{"level", "B2"}}));
    EXPECT_EQ(seeker.count(QStringLiteral("error")), 0);

    // Once its rooms are closed the address opens rooms again.
    advance(timing.offlineGrace + timing.abandoned + 2s);
    EXPECT_EQ(hub->roomCount(), 1);
    FakePeer &later = connect();
    later.from = QStringLiteral("10.0.0.1");
    EXPECT_FALSE(create(later, QStringLiteral("later")).isEmpty());
}


// Once somebody has finished, a race closes when the others show no sign of life for `stalled`. A
// mistake counts as one, and so does progress.
TEST_F(AbuseTest, ARacerWhoStaysConnectedAndNeverMovesDoesNotHoldTheRaceOpen)
{
    const auto stall = timing.stalled;
    struct Case {
        const char *what;
        std::function<void(FakePeer &idle)> meanwhile; // what the idle racer does after the finish
        bool ends;
    } cases[] = {
        {"never moves", [](FakePeer &) {}, true},
        {"makes a mistake now and then", [this, stall](FakePeer &idle) {
             send(idle, {{"t", "mistake"}, {"cross", false}});
             advance(stall / 2);
             send(idle, {{"t", "mistake"}, {"cross", true}});
         }, false},
        {"advances now and then", [this, stall](FakePeer &idle) {
             send(idle, {{"t", "advance"}, {"progress", 1}});
             advance(stall / 2);
             send(idle, {{"t", "advance"}, {"progress", 2}});
         }, false},
    };
    for (const Case &c : cases) {
        auto racers = room({QStringLiteral("fin-%1").arg(c.what), QStringLiteral("idle-%1").arg(c.what),
                            QStringLiteral("third-%1").arg(c.what)});
        startRace(*racers[0]);
        advance(1s);
        finish(*racers[0]);
        advance(stall / 2);
        c.meanwhile(*racers[1]);
        // For the racer who never moves this makes a full `stalled` plus a tick since the finish,
        // so the race ends. In the other two cases more time has passed since the finish, but only
        // half of `stalled` plus a tick since the last message. The third racer is idle there too,
        // so one active racer is enough to keep the race open.
        advance(stall / 2 + timing.tick);
        EXPECT_EQ(racers[0]->count(QStringLiteral("results")), c.ends ? 1 : 0) << c.what;
        if (!c.ends)
            continue;
        for (FakePeer *idle : {racers[1], racers[2]}) {
            EXPECT_EQ(idle->count(QStringLiteral("ended")), 1) << c.what << ": the idle racers hear why";
            EXPECT_EQ(idle->count(QStringLiteral("results")), 1) << c.what;
        }
        EXPECT_EQ(racers[0]->last(QStringLiteral("points")).value("place").toInt(), 1) << c.what;
        EXPECT_GT(racers[0]->last(QStringLiteral("points")).value("delta").toInt(), 0) << c.what;
        EXPECT_EQ(racers[1]->last(QStringLiteral("points")).value("delta").toInt(), 0) << c.what;
    }

    // Nobody finished: waiting is no fault of anyone's, the race goes on.
    auto racers = room({QStringLiteral("slow-a"), QStringLiteral("slow-b")});
    startRace(*racers[0]);
    // Three times the limit with no finisher: without a finish the idle time ends nothing.
    advance(stall * 3);
    EXPECT_EQ(racers[0]->count(QStringLiteral("results")), 0);
}


// Failed joins are also counted over all addresses together, per second of the clock. Once the
// bound is reached, even a right code is turned away until the next second.
TEST_F(AbuseTest, GuessingFromManyAddressesMeetsTheBoundOnFailedJoinsOfEveryone)
{
    const int bound = limits.failedJoinsPerSecond;
    ASSERT_GT(bound, 0);
    FakePeer &host = connect();
    const QString code = create(host, QStringLiteral("host"));
    // Moves the clock to the next full second, for example by 655 ms from 12,345 ms to 13,000 ms.
    // Guesses spread over two seconds would be counted apart and might never reach the bound.
    advance(1s - std::chrono::milliseconds(qint64(std::fmod(time.now().unixMilliseconds(), 1000.0)))); // a second's start
    for (int i = 0; i < bound; ++i) {
        FakePeer &guesser = connect();
        guesser.from = QStringLiteral("10.1.%1.1").arg(i); // each address guesses once
        join(guesser, QStringLiteral("guess-%1").arg(i), QStringLiteral("ZZZZZZ"));
        EXPECT_EQ(guesser.last(QStringLiteral("error")).value("msg").toString(), "not_found") << i;
    }
    FakePeer &learner = connect();
    learner.from = QStringLiteral("10.2.0.1");
    join(learner, QStringLiteral("learner"), code);
    EXPECT_EQ(learner.last(QStringLiteral("error")).value("msg").toString(), "slow_down")
        << "within that second everyone waits, the right code or not";
    advance(1s);
    join(learner, QStringLiteral("learner"), code);
    EXPECT_EQ(learner.count(QStringLiteral("room")), 1) << "the next second lets it in";

    // What other instances counted in a second holds here too.
    hub->joinGuard().share([this](qint64 second) { hub->joinGuard().shared(second, limits.failedJoinsPerSecond); });
    FakePeer &one = connect();
    one.from = QStringLiteral("10.3.0.1");
    join(one, QStringLiteral("one"), QStringLiteral("YYYYYY"));
    FakePeer &late = connect();
    late.from = QStringLiteral("10.4.0.1");
    join(late, QStringLiteral("late"), code);
    EXPECT_EQ(late.last(QStringLiteral("error")).value("msg").toString(), "slow_down");
}

} // namespace
} // namespace quendal::server::testing
