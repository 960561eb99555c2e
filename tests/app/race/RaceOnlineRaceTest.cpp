// Two learners race each other through the race server program on loopback, each with a race
// client and a round joined to it: from the room and the race start to the results. The clients
// run in real time against the server; the rounds' waits (countdown, drives, the stop) run in
// virtual time, moved on while the test waits.
#include "QuendalPaths.h"
#ifdef QUENDAL_RACE_SERVER

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/foundation/settings/AppSettings.h"
#include "support/RaceServerProcess.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/StoredRaceIdentity.h"
#include "app/race/session/RaceOnlineLink.h"
#include "core/race/RaceRequests.h"

namespace quendal::testing {
namespace {

// The shortest race the app builds, and so the shortest the server takes.
constexpr int kStations = 5;

struct Learner {
    std::unique_ptr<RaceClient> client;
    std::shared_ptr<test::FakeRaceScene> scene = std::make_shared<test::FakeRaceScene>();
    std::shared_ptr<test::FakeRaceAudio> audio = std::make_shared<test::FakeRaceAudio>();
    std::unique_ptr<RaceGame> round;
    // Wrong picks still to make at the second station.
    int wrongPicks = 0;

    std::string id() const { return client->selfID()->toStdString(); }
};

class RaceOnlineRace : public ::testing::Test {
protected:
    std::unique_ptr<RaceClient> makeClient()
    {
        return std::make_unique<RaceClient>(scheduler, Clock::system(), makeWebRaceSocket, env.settings(), storedRaceIdentity(env.settings()));
    }
    static bool waitFor(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, 10'000); }

    // The round of the client's running race, as the race screen makes it.
    void startRound(Learner &learner)
    {
        const auto online = RaceOnlineLink::of(*learner.client);
        ASSERT_TRUE(online);
        learner.round = std::make_unique<RaceGame>(
            *learner.client->definition(), *online,
            test::raceServices(time, learner.scene, learner.audio, env.settings(), errors));
        RaceOnlineLink::attach(*learner.round, *learner.client);
        learner.round->start();
    }

    // The host's room, joined by the guest (a learner of its own token), running a race of
    // `stations` on the server.
    void enterRace(Learner &host, Learner &guest, int stations)
    {
        host.client = makeClient();
        host.client->create(server.setting(), QStringLiteral("A1"), RaceMode::mixed, stations);
        ASSERT_TRUE(waitFor([&] { return host.client->code().has_value(); }));
        env.settings().setValue(QString::fromLatin1(RaceIdentity::kTokenKey), QStringLiteral("GUEST"));
        guest.client = makeClient();
        guest.client->join(server.setting(), *host.client->code());
        ASSERT_TRUE(waitFor([&] { return guest.client->players().size() == 2 && host.client->players().size() == 2; }));

        RaceDefinition definition = test::articleRace(stations);
        definition.contentVersion = "1";
        host.client->send(RaceRequests::newRace(definition));
        ASSERT_TRUE(waitFor([&] { return host.client->isRunning() && guest.client->isRunning(); }));
    }

    // Answers every shown station of the started rounds (wrong first where asked), moving their
    // virtual time on while the server's messages arrive, until `condition` holds.
    bool race(const std::vector<Learner *> &learners, const std::function<bool()> &condition)
    {
        // The server counts station n no sooner than its lead-in and n seconds after the start.
        QDeadlineTimer deadline(30'000);
        while (!condition() && !deadline.hasExpired()) {
            for (Learner *l : learners) {
                if (!l->round || l->round->engine().phase() != RaceEngine::Phase::task())
                    continue;
                const RaceStation station = *l->round->currentStation();
                const bool wrong = station.number == 2 && l->wrongPicks > 0;
                const int mistakes = l->round->engine().me().mistakes;
                // A wrong option not picked before: each wrong pick takes another.
                l->round->pick(wrong ? (station.answer + l->wrongPicks) % 3 : station.answer);
                if (l->round->engine().me().mistakes > mistakes) // not while taps are blocked
                    --l->wrongPicks;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            time->advance(std::chrono::milliseconds(50));
        }
        return condition();
    }

    TempAppEnvironment env;
    TimerScheduler scheduler;
    // The rounds' time starts at the real now, so the server's race start lies near it.
    std::shared_ptr<VirtualTime> time = std::make_shared<VirtualTime>(Clock::system().now());
    ErrorCenter errors;
    RaceServerProcess server;
};

TEST_F(RaceOnlineRace, TwoLearnersRaceFromTheRoomToTheResults)
{
    ASSERT_TRUE(server.start());
    Learner host, guest;
    ASSERT_NO_FATAL_FAILURE(enterRace(host, guest, kStations));

    // The host's round starts first; the host errs twice at the second station (a cross and the
    // stop), while the guest's client keeps the host's events for a round not made yet.
    host.wrongPicks = 2;
    startRound(host);
    ASSERT_TRUE(race({&host}, [&] {
        const auto &kept = guest.client->pendingEvents();
        return std::any_of(kept.begin(), kept.end(), [](const RaceMessage &m) { return m.t == "advance"; });
    }));
    startRound(guest);
    EXPECT_TRUE(guest.client->pendingEvents().empty());
    EXPECT_GE(guest.round->engine().racer(host.id())->progress, 1) << "the kept events reached the round";

    ASSERT_TRUE(race({&host, &guest}, [&] { return host.round->resultsFinal() && guest.round->resultsFinal(); }));
    for (Learner *l : {&host, &guest}) {
        for (const RaceEngine::Racer &racer : l->round->engine().racers()) {
            EXPECT_EQ(racer.progress, kStations) << racer.id;
            EXPECT_TRUE(racer.finishTime) << racer.id;
        }
        EXPECT_TRUE(l->client->queue().empty());
        EXPECT_EQ(l->client->roomState(), "finished");
    }
    // Each side saw the other's mistakes from the room.
    const auto hostSeen = guest.round->engine().racer(host.id());
    EXPECT_EQ(hostSeen->mistakes, 2);
    EXPECT_EQ(hostSeen->crosses, 1);
    EXPECT_EQ(guest.scene->crosses, std::vector<std::string>{host.id()});
    EXPECT_EQ(host.round->engine().racer(guest.id())->mistakes, 0);
    // The server placed and awarded both.
    ASSERT_TRUE(host.client->award() && guest.client->award());
    EXPECT_EQ(host.client->award()->place + guest.client->award()->place, 3);

    for (Learner *l : {&host, &guest}) {
        RaceOnlineLink::detach(*l->round, *l->client);
        l->round->stop();
        l->client->leave();
    }
}

TEST_F(RaceOnlineRace, TheLearnersOwnEventsComeBackFromTheServerAndAreShownOnce)
{
    ASSERT_TRUE(server.start());
    Learner host, guest;
    ASSERT_NO_FATAL_FAILURE(enterRace(host, guest, kStations));
    startRound(host);
    startRound(guest);
    // What came back to the host about itself, by type.
    std::map<std::string, int> echoes;
    host.client->onMessage = [&](const RaceMessage &m) {
        if (m.id && *m.id == host.id())
            ++echoes[m.t];
    };
    const std::vector<std::pair<std::string, std::string>> shown{{host.id(), "📯"}, {host.id(), "🎉"}};

    host.round->honk();
    host.round->react(QStringLiteral("🎉"));
    const std::size_t sounds = host.audio->effectSizes.size();
    ASSERT_TRUE(waitFor([&] { return echoes["horn"] == 1 && echoes["emoji"] == 1 && guest.scene->emojis == shown; }));
    EXPECT_EQ(host.scene->emojis, shown);
    EXPECT_EQ(host.audio->effectSizes.size(), sounds) << "the own horn sounds once";
    EXPECT_EQ(host.round->toast(), QStringLiteral("You honk"));

    // A cross and the stop at the second station, then the results and the rematch poll.
    host.wrongPicks = 2;
    ASSERT_TRUE(race({&host, &guest}, [&] { return host.round->pollOpen() && guest.round->pollOpen(); }));
    EXPECT_EQ(echoes["mistake"], 2);
    EXPECT_EQ(host.scene->crosses, std::vector<std::string>{host.id()}) << "the own cross once, from the answer";
    EXPECT_EQ(host.round->engine().me().mistakes, 2);
    EXPECT_EQ(host.round->engine().me().crosses, 1);

    const std::size_t beforeVote = host.audio->effectSizes.size();
    host.round->vote(true);
    ASSERT_TRUE(waitFor([&] { return echoes["vote"] == 1 && guest.round->pollVotes().at(host.id()) == true; }));
    EXPECT_EQ(host.audio->effectSizes.size(), beforeVote + 1);
    EXPECT_EQ(host.round->pollVotes().at(host.id()), true);
    EXPECT_FALSE(host.round->pollVotes().at(guest.id()).has_value());
    EXPECT_FALSE(host.round->pollDecision());

    for (Learner *l : {&host, &guest}) {
        RaceOnlineLink::detach(*l->round, *l->client);
        l->round->stop();
        l->client->leave();
    }
}

} // namespace
} // namespace quendal::testing

#endif
