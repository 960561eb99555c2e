// A round joined to its room's race client on fake sockets in virtual time: the events the
// client kept before the round was attached, the round's messages going out through the
// client, and detaching.
#include "RaceGameRig.h"
#include "app/race/RaceClientFixture.h"
#include "app/race/session/RaceOnlineLink.h"

namespace quendal::testing {
namespace {

class RaceOnlineLinkTest : public RaceClientFixture {
protected:
    // A confirmed room of p1 (the learner, host) and p2 with a running race of three stations.
    void raceInRoom()
    {
        joinRoom();
        sockets.socket().accept();
        confirm({{"host", "p1"}, {"players", QJsonArray{player("p1"), player("p2", {{"lane", 1}})}}});
        RaceMessage race;
        race.t = "race";
        race.definition = test::articleRace(3);
        race.startedAt = 5000;
        race.now = 5000;
        client.handle(race);
        ASSERT_TRUE(client.isRunning());
    }

    static RaceMessage from(std::string t, const std::string &id)
    {
        RaceMessage m;
        m.t = std::move(t);
        m.id = id;
        return m;
    }

    std::unique_ptr<RaceGame> makeRound(RaceOnline online)
    {
        return std::make_unique<RaceGame>(
            *client.definition(), std::move(online),
            test::raceServices(env.sharedTime(), scene, std::make_shared<test::FakeRaceAudio>(), env.settings(), errors));
    }

    // Runs virtual time until the own car stands at a station (at most 30 s).
    bool untilTask(const RaceGame &round)
    {
        for (int i = 0; i < 600 && round.engine().phase() != RaceEngine::Phase::task(); ++i) {
            QCoreApplication::processEvents();
            advance(0.05);
        }
        return round.engine().phase() == RaceEngine::Phase::task();
    }

    std::shared_ptr<test::FakeRaceScene> scene = std::make_shared<test::FakeRaceScene>();
    ErrorCenter errors;
};

TEST_F(RaceOnlineLinkTest, TheRoundGetsTheEventsKeptBeforeItWasAttached)
{
    raceInRoom();
    RaceMessage advance = from("advance", "p2");
    advance.progress = 1;
    advance.mistakes = 1;
    client.handle(advance);
    RaceMessage cross = from("mistake", "p2");
    cross.cross = true;
    cross.mistakes = 2;
    cross.crosses = 1;
    client.handle(cross);
    client.handle(from("horn", "p2"));
    ASSERT_EQ(client.pendingEvents().size(), 3u);

    const auto online = RaceOnlineLink::of(client);
    ASSERT_TRUE(online);
    EXPECT_EQ(online->selfID, "p1");
    EXPECT_EQ(online->players.size(), 2u);
    EXPECT_EQ(online->raceStart, client.raceStart());
    EXPECT_TRUE(online->isHost());
    auto round = makeRound(*online);
    round->start();
    RaceOnlineLink::attach(*round, client);

    EXPECT_TRUE(client.pendingEvents().empty());
    EXPECT_EQ(client.game(), round.get());
    const auto p2 = round->engine().racer("p2");
    ASSERT_TRUE(p2);
    EXPECT_EQ(p2->progress, 1);
    EXPECT_EQ(p2->mistakes, 2);
    EXPECT_EQ(p2->crosses, 1);
    EXPECT_EQ(scene->crosses, std::vector<std::string>{"p2"});
    EXPECT_EQ(round->toast(), QStringLiteral("Racer p2 honks"));

    // Later events go straight to the round.
    RaceMessage further = from("advance", "p2");
    further.progress = 2;
    client.handle(further);
    EXPECT_EQ(round->engine().racer("p2")->progress, 2);
    EXPECT_TRUE(client.pendingEvents().empty());
}

TEST_F(RaceOnlineLinkTest, TheRoundSendsThroughTheClientUntilDetached)
{
    raceInRoom();
    auto round = makeRound(*RaceOnlineLink::of(client));
    round->start();
    RaceOnlineLink::attach(*round, client);
    RaceOnlineLink::attach(*round, client); // twice: still one way out
    ASSERT_TRUE(untilTask(*round));
    round->honk();
    round->pick(0); // wrong: a second try
    EXPECT_EQ(sockets.last().types().count("horn"), 1);
    EXPECT_EQ(sockets.last().types().count("mistake"), 1);

    // Dropped: the round's messages wait in the client's queue.
    sockets.socket().fail();
    round->pick(2); // wrong again: a cross and the stop
    ASSERT_EQ(client.queue().size(), 1u);
    EXPECT_EQ(client.queue().front().cross, true);

    // Detached, the station passed after the stop reaches nobody.
    RaceOnlineLink::detach(*round, client);
    EXPECT_EQ(client.game(), nullptr);
    const int passed = round->engine().me().progress;
    advance(8);
    EXPECT_EQ(round->engine().me().progress, passed + 1);
    EXPECT_EQ(client.queue().size(), 1u);
    client.handle(from("horn", "p2"));
    EXPECT_EQ(client.pendingEvents().size(), 1u) << "kept again for the next round";

    // Detaching a round that is not the client's game leaves the attached one alone.
    auto next = makeRound(*RaceOnlineLink::of(client));
    RaceOnlineLink::attach(*next, client);
    RaceOnlineLink::detach(*round, client);
    EXPECT_EQ(client.game(), next.get());
}

TEST_F(RaceOnlineLinkTest, NoLinkBeforeTheClientKnowsItsSeat)
{
    joinRoom();
    EXPECT_FALSE(RaceOnlineLink::of(client));
}

} // namespace
} // namespace quendal::testing
