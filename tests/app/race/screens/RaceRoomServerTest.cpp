// The lobby and matchmaking of two learners against the race server program on loopback: a room
// created and joined, raced to the results on the race screen; two searches matched into one
// race; a lobby whose connection drops and comes back to its seat. The clients' sockets are
// real; the screens' waits (the round's countdown, drives, reconnection pauses, pings) run in
// virtual time, moved on at three times the real pace while the test waits for the server.
#include "QuendalPaths.h"
#ifdef QUENDAL_RACE_SERVER

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QWebSocket>
#include <gtest/gtest.h>

#include "app/foundation/settings/AppSettings.h"
#include "app/race/client/RaceClient.h"
#include "app/race/client/RaceIdentity.h"
#include "app/race/screens/RaceLobbyModel.h"
#include "app/race/screens/RaceSearchModel.h"
#include "support/RaceServerProcess.h"
#include "tests/app/race/screens/RaceScreenRig.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

class RaceRoomServer : public ::testing::Test, protected RaceScreenRig {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(loaded);
        realSockets = true;
        env.settings().setValue("raceStations", 5);
        env.settings().setValue("raceMode", "silent");
    }
    // Waits (up to 30 s) for the server while the screens' virtual time runs at three times the
    // real pace: quick rounds, yet the server's pongs still come before the next ping.
    bool serve(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(30'000);
        QElapsedTimer real;
        real.start();
        qint64 moved = 0;
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const qint64 due = 3 * real.elapsed();
            env.time().advance(std::chrono::milliseconds(due - moved));
            moved = due;
        }
        return done();
    }
    // Screens speak with tokens of their own: the token is read when the screen's client is made.
    void learnerIs(const char *token) { env.settings().setValue(RaceIdentity::kTokenKey, token); }

    void startServer(QStringList arguments = {}) { ASSERT_TRUE(server.start(std::move(arguments))); }
    void pointAtServer() { env.settings().setValue("raceServer", server.setting()); }

    // A room made by a host and joined by a guest.
    void room()
    {
        pointAtServer();
        learnerIs("HOST");
        host.setEnvironment(raceEnv.get());
        learnerIs("GUEST");
        guest.setEnvironment(raceEnv.get());
        host.openCreate();
        host.appear();
        ASSERT_TRUE(serve([&] { return !host.code().isEmpty(); }));
        guest.openJoin(host.code().toLower() + " ");
        guest.appear();
        ASSERT_TRUE(serve([&] { return host.players().size() == 2 && guest.players().size() == 2; }));
    }

    // Answers every open station of the races right, until `done`.
    bool drive(const std::vector<RaceViewModel *> &races, const std::function<bool()> &done)
    {
        return serve([&] {
            for (RaceViewModel *race : races) {
                RaceGame *game = race->game();
                if (game && game->engine().phase() == RaceEngine::Phase::task())
                    race->pick(game->currentStation()->answer);
            }
            return done();
        });
    }

    RaceServerProcess server;
    RaceLobbyModel host;
    RaceLobbyModel guest;
};

TEST_F(RaceRoomServer, TwoLearnersCreateAndJoinARoomAndRaceToTheResults)
{
    startServer();
    room();
    EXPECT_EQ(guest.code(), host.code());
    EXPECT_EQ(host.controls(), RaceLobbyModel::Controls::Start);
    EXPECT_EQ(guest.controls(), RaceLobbyModel::Controls::Waiting);
    QString hostName;
    for (const QVariant &row : guest.players())
        if (row.toMap().value("host").toBool())
            hostName = row.toMap().value("name").toString();
    EXPECT_FALSE(hostName.isEmpty());
    EXPECT_EQ(guest.waitingText(), "Waiting for " + hostName + " to start …");

    host.startRace();
    ASSERT_TRUE(serve([&] { return host.hasRace() && guest.hasRace(); }));
    ASSERT_EQ(host.race()->definition.id, guest.race()->definition.id);
    EXPECT_EQ(host.race()->definition.stations.size(), 5u);
    EXPECT_NE(host.race()->selfID, guest.race()->selfID);

    RaceViewModel hostRace;
    RaceViewModel guestRace;
    host.openRace(&hostRace);
    guest.openRace(&guestRace);
    hostRace.appear();
    guestRace.appear();
    ASSERT_TRUE(hostRace.online() && guestRace.online());
    EXPECT_EQ(host.client()->game(), hostRace.game()) << "the round is the client's game";

    ASSERT_TRUE(drive({&hostRace, &guestRace},
                      [&] { return hostRace.game()->resultsFinal() && guestRace.game()->resultsFinal(); }));
    for (RaceLobbyModel *lobby : {&host, &guest}) {
        EXPECT_EQ(lobby->client()->roomState(), "finished");
        ASSERT_TRUE(lobby->client()->award());
    }
    EXPECT_EQ(host.client()->award()->place + guest.client()->award()->place, 3);
    for (const RaceEngine::Racer &racer : hostRace.game()->engine().racers())
        EXPECT_EQ(racer.progress, 5) << racer.id;

    // Back in the lobby: nothing opens again, nothing is asked again.
    hostRace.disappear();
    guestRace.disappear();
    host.appear();
    EXPECT_FALSE(host.hasRace());
    EXPECT_EQ(host.status(), RaceRoomModel::Status::Connected);
}

TEST_F(RaceRoomServer, TwoSearchesAreMatchedIntoOneRace)
{
    startServer({"--countdown", "1"});
    pointAtServer();
    RaceSearchModel first;
    RaceSearchModel second;
    for (auto [screen, token] : {std::pair{&first, "FIRST"}, std::pair{&second, "SECOND"}}) {
        RaceSearchModel *search = screen;
        learnerIs(token);
        search->setEnvironment(raceEnv.get());
        search->open("A1", RaceEntryModel::Mode::Silent);
        search->appear();
        ASSERT_TRUE(serve([&] { return search->status() == RaceRoomModel::Status::Searching; }));
    }
    ASSERT_TRUE(serve([&] { return first.hasRace() && second.hasRace(); }));
    EXPECT_EQ(first.race()->definition.id, second.race()->definition.id);
    EXPECT_GE(first.race()->definition.stations.size(), 5u);
    EXPECT_NE(first.race()->selfID, second.race()->selfID);
    EXPECT_TRUE(first.client()->isPublic());
    EXPECT_EQ(first.race()->players.size(), 2u);
}

TEST_F(RaceRoomServer, ADroppedLobbyConnectionComesBackToItsSeat)
{
    startServer();
    room();
    const QString seat = *guest.client()->selfID();
    auto *socket = guest.client()->findChild<QWebSocket *>();
    ASSERT_TRUE(socket);
    socket->abort();
    ASSERT_TRUE(serve([&] { return guest.status() == RaceRoomModel::Status::Reconnecting; }));
    EXPECT_FALSE(guest.canStart());

    ASSERT_TRUE(serve([&] { return guest.status() == RaceRoomModel::Status::Connected; }));
    EXPECT_EQ(*guest.client()->selfID(), seat);
    EXPECT_EQ(guest.code(), host.code());
    ASSERT_TRUE(serve([&] {
        const QVariantList players = host.players();
        return players.size() == 2 && std::none_of(players.begin(), players.end(), [](const QVariant &row) {
                   return row.toMap().value("faded").toBool();
               });
    }));
    EXPECT_EQ(guest.players().size(), 2);
    EXPECT_EQ(guest.controls(), RaceLobbyModel::Controls::Waiting);
}

} // namespace

#endif
