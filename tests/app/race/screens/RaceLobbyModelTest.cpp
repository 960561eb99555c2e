// The private room's lobby over a race client on fake sockets: what it asks the server for, what
// it shows of the room, the host's start, the races it hands to the race screen, copy and share.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "app/foundation/files/SharedText.h"
#include "app/foundation/settings/AppSettings.h"
#include "app/race/client/RaceClient.h"
#include "app/race/screens/RaceLobbyModel.h"
#include "tests/app/race/RecordingRaceGame.h"
#include "tests/app/race/screens/RaceRoomFakes.h"

using namespace quendal;
using namespace quendal::testing;

namespace {

// Drives a lobby model whose race client talks to fake sockets. A test first picks the entry with
// openCreate or openJoin, and appear then connects. After that room() and serverSends() play the
// server, while the model's getters, its signals and the messages the client sent are checked. The
// fakes are a base class and the lobby a member, so the environment exists before the lobby and
// outlives it.
class RaceLobby : public ::testing::Test, protected RaceRoomFakes {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with fakes
        // that did not load.
        ASSERT_TRUE(loaded);
        lobby.setEnvironment(raceEnv.get());
    }
    // A created room whose host is `host`, with the players given.
    void hostedRoom(const QJsonObject &more = {})
    {
        lobby.openCreate();
        lobby.appear();
        room(more);
    }
    // value() gives an invalid variant for an index past the end, so a missing row reads as an
    // empty map and fails the comparison instead of crashing.
    QVariantMap row(int i) const { return lobby.players().value(i).toMap(); }

    RaceLobbyModel lobby;
};

TEST_F(RaceLobby, AJoinPassesTheTypedCodeAndShowsNothingOfTheRoomBeforeItsFirstMessage)
{
    // Lower case and a trailing space on purpose: the entry's id keeps the text as typed, while
    // the message to the server carries AB12CD.
    lobby.openJoin(QStringLiteral("ab12cd "));
    EXPECT_EQ(lobby.title(), "Join room");
    EXPECT_EQ(lobby.entry().id(), "join-ab12cd ");
    EXPECT_EQ(sockets.count(), 0) << "nothing before the lobby shows";
    lobby.appear();
    ASSERT_EQ(sockets.count(), 1);
    socket().accept();
    ASSERT_EQ(sent().types(), QStringList{"join"});
    EXPECT_EQ(sent().message(0).value("code"), "AB12CD") << "the client normalises the code";

    // An accepted socket and a sent join are not yet a connection. The status stays Connecting,
    // and the code, players and controls stay empty, until the first room message arrives.
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Connecting);
    EXPECT_EQ(lobby.code(), "");
    EXPECT_TRUE(lobby.players().isEmpty());
    EXPECT_EQ(lobby.controls(), RaceLobbyModel::Controls::None);

    // The mode "fast" is none the lobby has a label for here, and the race line shows it as Mixed.
    room({{"you", "p2"}, {"host", "p1"}, {"level", "A2"}, {"count", 20}, {"mode", "fast"},
          {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Connected);
    EXPECT_EQ(lobby.code(), "AB12CD");
    EXPECT_EQ(lobby.spacedCode(), "A B 1 2 C D");
    EXPECT_EQ(lobby.raceLine(), "A2 · 20 · Mixed");
    EXPECT_EQ(lobby.players().size(), 2);
    EXPECT_TRUE(LearnerSettings(env.settings(), LearnLanguage::de).wantedLevels().contains("A2")) << "the room's level is fetched";

    // Shown again while connected: nothing new is asked.
    lobby.appear();
    EXPECT_EQ(sockets.count(), 1);
    EXPECT_EQ(sent().types(), QStringList{"join"});
}

TEST_F(RaceLobby, ANewRoomIsAskedForWithTheSettings)
{
    // An invalid QVariant stands for a setting that is not stored, so the wanted value beside it
    // is the default.
    struct Case {
        QVariant stations, mode, level;
        QString wantLevel, wantMode;
        int wantCount;
    };
    // The first row passes stored values through. In the second, "lots" is no number and falls
    // back to 10 stations, as a missing count does in the third; a missing mode becomes mixed and
    // a missing level A1.
    const Case cases[] = {
        {20, "silent", "B1", "B1", "silent", 20},
        {"lots", {}, {}, "A1", "mixed", 10},
        {{}, "speaking", {}, "A1", "speaking", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wantMode.toStdString());
        // The settings outlive each turn of the loop, so an absent value has to be removed:
        // otherwise the "silent" of the first case would still be there in the second.
        for (auto [key, value] : {std::pair{"raceStations", c.stations}, std::pair{"raceMode", c.mode}})
            value.isValid() ? env.settings().setValue(key, value) : env.settings().remove(key);
        LearnerSettings learner(env.settings(), LearnLanguage::de);
        c.level.isValid() ? learner.setLevel(c.level.toString()) : env.settings().remove(learner.levelKey());

        RaceLobbyModel created;
        created.setEnvironment(raceEnv.get());
        created.openCreate();
        EXPECT_EQ(created.title(), "New room");
        created.appear();
        socket().accept();
        ASSERT_EQ(sent().types(), QStringList{"create"});
        const QJsonObject hello = sent().message(0);
        EXPECT_EQ(hello.value("level").toString(), c.wantLevel);
        EXPECT_EQ(hello.value("mode").toString(), c.wantMode);
        EXPECT_EQ(hello.value("count").toInt(), c.wantCount);
    }
}

TEST_F(RaceLobby, PlayersShowTheirMarksTheHostAndAnotherAppVersion)
{
    const QString own = RaceClient::build();
    // The four racers differ in one respect each: p1 is the learner and host on this build, p2 has
    // another build, p3 is offline, and p4 has left and is offline as well.
    hostedRoom({{"state", "running"}, {"definition", definitionJson()},
                {"players", QJsonArray{racerJson("p1", {{"build", own}, {"finished", true}}),
                                       racerJson("p2", {{"build", "999"}, {"finished", true}}),
                                       racerJson("p3", {{"online", false}}),
                                       racerJson("p4", {{"left", true}, {"online", false}})}}});
    ASSERT_EQ(lobby.players().size(), 4);
    struct Want {
        bool self, host;
        QString mark;
        bool faded, versionNote;
    };
    // Leaving wins over being offline, so p4 reads "away" and not "offline". p3 and p4 are given
    // no build here and get no version note; p2 with build 999 does.
    const Want want[] = {
        {true, true, "finished", false, false},
        {false, false, "finished", false, true},
        {false, false, "offline", true, false},
        {false, false, "away", true, false},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap r = row(i);
        EXPECT_EQ(r.value("self").toBool(), want[i].self);
        EXPECT_EQ(r.value("host").toBool(), want[i].host);
        EXPECT_EQ(r.value("mark").toString(), want[i].mark);
        EXPECT_EQ(r.value("faded").toBool(), want[i].faded);
        EXPECT_EQ(!r.value("versionNote").toString().isEmpty(), want[i].versionNote);
    }
    EXPECT_EQ(row(1).value("versionNote"), "Racer p2 has a different app version");

    // Once the race is over, finishing is no mark any more.
    serverSends({{"t", "ended"}});
    // The "ended" message brings no players, so the mark goes because of the room's new state,
    // although p1 is still listed as finished.
    EXPECT_EQ(row(0).value("mark"), "");
}

TEST_F(RaceLobby, TheControlsAndTheirFooterFollowTheRoom)
{
    const QString hostFooter = "Everyone drives the same track with the same tasks. Players can join until you start.";
    const QString guestFooter = "The host starts the race for everyone.";
    const QString runningFooter = "The race is still running.";
    using Controls = RaceLobbyModel::Controls;
    // An empty waiting text means that the case does not check it.
    struct Case {
        const char *what;
        QJsonObject room;
        RaceLobbyModel::Controls controls;
        QString footer, waiting;
        // The learner leaves the race on the race screen, back in the lobby after it.
        bool leavesTheRace = false;
    };
    const QJsonArray two{racerJson("p1"), racerJson("p2")};
    // For a guest in a running race the controls depend on who says the learner is out. Leaving
    // through the own client offers Resume, while a room that lists p2 as left or finished gives
    // Waiting. In "guest of no host" the host p9 is not among the players, so the waiting text has
    // "…" in place of a name.
    const Case cases[] = {
        {"host", {{"players", two}}, Controls::Start, hostFooter, ""},
        {"guest", {{"you", "p2"}, {"players", two}}, Controls::Waiting, guestFooter, "Waiting for Racer p1 to start …"},
        {"guest of no host", {{"you", "p2"}, {"host", "p9"}, {"players", two}}, Controls::Waiting, guestFooter,
         "Waiting for … to start …"},
        {"newer definition", {{"you", "p2"}, {"players", two}, {"definition", "broken"}}, Controls::Broken, guestFooter, ""},
        {"left a running race",
         {{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()}, {"players", two}},
         Controls::Resume, runningFooter, "", true},
        {"out of a running race, away beyond the grace",
         {{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()},
          {"players", QJsonArray{racerJson("p1"), racerJson("p2", {{"left", true}})}}},
         Controls::Waiting, guestFooter, ""},
        {"finished a running race",
         {{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()},
          {"players", QJsonArray{racerJson("p1"), racerJson("p2", {{"finished", true}})}}},
         Controls::Waiting, guestFooter, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RaceLobbyModel shown;
        shown.setEnvironment(raceEnv.get());
        shown.openJoin("AB12CD");
        // The spy is set up before appear, so that it catches the first change away from None.
        QSignalSpy announced(&shown, &RaceLobbyModel::controlsChanged);
        shown.appear();
        room(c.room);
        // The room lists p2 as still racing and so opens the race. Leaving it and showing the
        // lobby again repeats the way back from the race screen, and clears the opened race that
        // the last check of the loop looks for.
        if (c.leavesTheRace) {
            shown.client()->leaveRace();
            shown.appear();
        }
        EXPECT_EQ(shown.controls(), c.controls);
        EXPECT_GE(announced.count(), 1) << "the controls changed from none";
        // The case that left the race is skipped because its room still lists p2 as racing. Sent
        // after the leave, it would contradict the client's state and not be a plain repeat.
        if (!c.leavesTheRace) {
            announced.clear();
            room(c.room);
            EXPECT_EQ(announced.count(), 0) << "the same room again leaves the controls as they were";
        }
        EXPECT_EQ(shown.controlsFooter(), c.footer);
        if (!c.waiting.isEmpty()) {
            EXPECT_EQ(shown.waitingText(), c.waiting);
        }
        EXPECT_FALSE(shown.hasRace()) << "nothing opens by itself here";
    }
}

TEST_F(RaceLobby, TheHostBuildsAtLeastFiveStationsOfTheRoomsModeAndSendsThem)
{
    // A room's count of 3 is raised to the minimum of 5, while 20 is kept.
    for (auto [count, want] : {std::pair{3, 5}, std::pair{20, 20}}) {
        SCOPED_TRACE(count);
        RaceLobbyModel host;
        host.setEnvironment(raceEnv.get());
        host.openCreate();
        host.appear();
        room({{"count", count}, {"mode", "silent"}});
        ASSERT_TRUE(host.canStart());
        host.startRace();
        const QJsonObject definition = sentDefinition();
        ASSERT_FALSE(definition.isEmpty());
        EXPECT_EQ(sent().types().last(), "newRace");
        // QJsonObject sorts its keys, so this compares the whole set: the message holds the
        // definition and its type and nothing else.
        EXPECT_EQ(sent().message(sent().sent.size() - 1).keys(), (QStringList{"definition", "t"}));
        EXPECT_EQ(definition.value("stations").toArray().size(), want);
        EXPECT_EQ(definition.value("mode"), "silent");
        EXPECT_EQ(definition.value("level"), "A1");
        EXPECT_FALSE(host.hasRace()) << "the race screen waits for the server's race";
    }
}

TEST_F(RaceLobby, ALevelWithoutContentRaisesTheNoteAndSendsNothing)
{
    contentMissing = true;
    hostedRoom();
    // Counted once the room is open, so that the messages that opened it do not hide one sent by
    // the start.
    const qsizetype before = sent().sent.size();
    QSignalSpy note(&lobby, &RaceRoomModel::noContentChanged);
    lobby.startRace();
    EXPECT_TRUE(lobby.noContent());
    EXPECT_EQ(note.count(), 1);
    EXPECT_EQ(sent().sent.size(), before);
}

TEST_F(RaceLobby, StartIsDisabledWhileReconnectingAndEnabledByTheNextRoom)
{
    hostedRoom();
    EXPECT_TRUE(lobby.canStart());
    // Set up while connected, so the counts below are changes from there: one to Reconnecting and
    // a second back to Connected.
    QSignalSpy status(&lobby, &RaceRoomModel::statusChanged);
    socket().fail();
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Reconnecting);
    EXPECT_EQ(status.count(), 1);
    EXPECT_FALSE(lobby.canStart());
    EXPECT_EQ(lobby.controls(), RaceLobbyModel::Controls::Start) << "still the host's button, disabled";
    // The client opens its second socket by itself after a delay, and the room that follows is
    // what makes the lobby connected again.
    ASSERT_TRUE(until([&] { return sockets.count() == 2; }, 10));
    room();
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Connected);
    EXPECT_EQ(status.count(), 2) << "announced once per change, not for each message";
    room();
    EXPECT_EQ(status.count(), 2);
    EXPECT_TRUE(lobby.canStart());
}

TEST_F(RaceLobby, TheServersRaceOpensTheRaceScreenUnlessARoundIsAttached)
{
    lobby.openJoin("AB12CD");
    lobby.appear();
    // This room is not running, so it opens nothing, but its two players are the ones the race
    // message below leaves out.
    room({{"you", "p2"}, {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    QSignalSpy ready(&lobby, &RaceRoomModel::raceReady);

    // A race without players starts with the room's.
    serverSends({{"t", "race"}, {"definition", definitionJson()}, {"startedAt", 5000}, {"now", 5000}});
    ASSERT_TRUE(lobby.race());
    EXPECT_EQ(ready.count(), 1);
    EXPECT_EQ(lobby.race()->selfID, "p2");
    // A race announced by its own message is a fresh start. A race found running in a room message
    // is marked as a resume instead.
    EXPECT_FALSE(lobby.race()->resume);
    EXPECT_EQ(lobby.race()->players.size(), 2u);
    EXPECT_EQ(lobby.race()->id(), "race-1");

    // Back from the race screen; a round attached to the client handles the next race itself.
    lobby.appear();
    EXPECT_FALSE(lobby.hasRace());
    RecordingRaceGame round;
    lobby.client()->setGame(&round);
    serverSends({{"t", "race"}, {"definition", definitionJson("race-2")}, {"startedAt", 5000}, {"now", 5000}});
    EXPECT_FALSE(lobby.hasRace());
    EXPECT_EQ(ready.count(), 1);
    // The round is a local of this test and dies before the fixture's lobby and its client, so it
    // is detached here to leave the client no dangling pointer.
    lobby.client()->setGame(nullptr);
}

TEST_F(RaceLobby, ARoomWhoseRaceRunsBringsTheLearnerBack)
{
    // The part shared by all cases. Each one adds the players, with its own fields on p2, the
    // learner.
    const QJsonObject running{{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()}};
    struct Case {
        const char *what;
        QJsonObject own;
        bool opens;
    };
    const Case cases[] = {
        {"still racing", {}, true},
        {"finished", {{"finished", true}}, false},
        {"left", {{"left", true}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RaceLobbyModel back;
        back.setEnvironment(raceEnv.get());
        back.openJoin("AB12CD");
        back.appear();
        QJsonObject m = running;
        m.insert("players", QJsonArray{racerJson("p1"), racerJson("p2", c.own)});
        room(m);
        EXPECT_EQ(back.hasRace(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(back.race()->resume);
            EXPECT_EQ(back.race()->id(), "race-1-resume");
            // The two ids differ by the "-resume" ending: the same definition with resume false
            // gives "race-1".
            EXPECT_NE(back.race()->id(), (RaceStart{back.race()->definition, {}, "p2", false}.id()))
                << "a fresh start of the same race is another item";
        }
    }
}

TEST_F(RaceLobby, BackToTheRaceAsksTheServerOnlyForALearnerWhoLeft)
{
    lobby.openJoin("AB12CD");
    lobby.appear();
    room({{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()},
          {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    ASSERT_TRUE(lobby.race());
    // The room has already opened the race and the learner has not left it, so there is nothing to
    // ask the server for.
    lobby.resume();
    EXPECT_NE(sent().types().last(), "back") << "still in the race";
    // The race screen: the learner leaves the race; the lobby shows again.
    lobby.client()->leaveRace();
    lobby.appear();
    ASSERT_EQ(lobby.controls(), RaceLobbyModel::Controls::Resume);
    lobby.resume();
    EXPECT_EQ(sent().types().last(), "back");
    // Asking is not enough to open the race. The lobby waits until the server's next room lists
    // the learner as racing.
    EXPECT_FALSE(lobby.hasRace());

    // The server has the learner back: the room opens the race again.
    room({{"you", "p2"}, {"state", "running"}, {"definition", definitionJson()},
          {"players", QJsonArray{racerJson("p1"), racerJson("p2")}}});
    ASSERT_TRUE(lobby.race());
    EXPECT_TRUE(lobby.race()->resume);
}

TEST_F(RaceLobby, CopyAndShareHandOnTheCode)
{
    hostedRoom();
    lobby.copyCode();
    EXPECT_EQ(clipboard->copied, QStringList{"AB12CD"});
    EXPECT_TRUE(lobby.copied());
    // The room's code changes after the copy, so the share below must use the present code and not
    // the copied one.
    room({{"code", "ZZ99XX"}});
    EXPECT_TRUE(lobby.copied()) << "copied stays for the lobby's life";

    lobby.shareCode();
    EXPECT_EQ(lobby.shareNote(), "");
    QFile file(QDir(SharedText::folder()).filePath("Quendal-race-ZZ99XX.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "Join my race in Quendal – code ZZ99XX");
    ASSERT_EQ(opener->opened.size(), 1);
    // The folder is opened, not the text file in it, and an empty share note means that saving
    // worked.
    EXPECT_EQ(opener->opened.first(), QUrl::fromLocalFile(SharedText::folder()));
}

TEST_F(RaceLobby, AShareThatCannotBeSavedSaysSo)
{
    hostedRoom();
    // A file where the shared folder should be.
    QFile blocker(SharedText::folder());
    // The parent may not exist yet, and without it the blocking file could not be created. Once a
    // plain file has the folder's name, no folder can be made there and the share fails.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blocker).absolutePath()));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    lobby.shareCode();
    EXPECT_EQ(lobby.shareNote(), "The code could not be saved.");
    EXPECT_TRUE(opener->opened.isEmpty());
}

TEST_F(RaceLobby, LeavingSaysSoAndClosesTheLobby)
{
    hostedRoom();
    QSignalSpy dismissed(&lobby, &RaceRoomModel::dismissRequested);
    lobby.leave();
    EXPECT_EQ(sent().types().last(), "leave");
    // The client ends idle and not in a reconnecting phase, so leaving on purpose is not treated
    // as a lost connection.
    EXPECT_EQ(lobby.client()->status().phase, RaceClientStatus::Phase::idle);
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(RaceLobby, TheServersErrorsShowToTheHost)
{
    hostedRoom();
    // The server's errors reach the host in one of two ways: "race_run" becomes a plain note,
    // "slow_down" an error value. The later one replaces the earlier, so the note is empty again
    // after the second message.
    serverSends({{"t", "error"}, {"msg", "race_run"}});
    EXPECT_EQ(lobby.hostNote(), "The race is still running.");
    EXPECT_FALSE(lobby.hostError().isValid());
    serverSends({{"t", "error"}, {"msg", "slow_down"}});
    EXPECT_EQ(lobby.hostNote(), "");
    ASSERT_TRUE(lobby.hostError().isValid());
    EXPECT_EQ(lobby.hostError().value<AppError>().kind, AppErrorKind::raceServer("slow_down"));
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Connected) << "not fatal once connected";
}

TEST_F(RaceLobby, AFailedConnectionShowsItsErrorAndTriesAgain)
{
    lobby.openJoin("AB12CD");
    lobby.appear();
    // This error comes before any room message, so it ends the attempt with Failed. The same kind
    // of message in a connected room leaves the status alone.
    serverSends({{"t", "error"}, {"msg", "not_found"}});
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Failed);
    ASSERT_TRUE(lobby.statusError().isValid());
    EXPECT_EQ(lobby.statusError().value<AppError>().kind, AppErrorKind::raceRoomNotFound());
    // Compared with the count just before, so the check holds however many sockets the failed
    // attempt used: a retry opens exactly one more.
    const int before = sockets.count();
    lobby.retry();
    EXPECT_EQ(sockets.count(), before + 1);
    EXPECT_EQ(lobby.status(), RaceRoomModel::Status::Connecting);
}

} // namespace
