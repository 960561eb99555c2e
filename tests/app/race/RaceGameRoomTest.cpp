// A round in a server room: the room's events, snapshots and results, horns and reactions,
// overtake toasts and the online rematch poll.
#include <gtest/gtest.h>

#include "RaceGameRig.h"
#include "app/foundation/settings/AppSettings.h"

using namespace quendal;
using namespace quendal::test;

namespace {

RaceMessage message(std::string t, std::optional<std::string> id = std::nullopt)
{
    RaceMessage m;
    m.t = std::move(t);
    m.id = std::move(id);
    return m;
}

RaceOnline room(std::vector<RacePlayer> players, bool host = false)
{
    // The host state is a callable the game asks later, so it holds its own copy of host.
    return RaceOnline{"a", std::move(players), std::nullopt, false, [host] { return host; }};
}

// A started round with the countdown over.
RaceGame &started(RaceGameRig &rig, RaceOnline online, int stations = 3)
{
    // After 5.5 s the own car may still be on its way, so a test that taps has to call untilTask()
    // first.
    RaceGame &game = rig.make(articleRace(stations), std::move(online));
    game.start();
    rig.advance(5.5);
    return game;
}

} // namespace

TEST(RaceGameRoom, OthersProgressMistakesAndFinishReachTheEngineAndTheCars)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1), racePlayer("c", 2)}));

    RaceMessage advance = message("advance", "b");
    advance.progress = 3;
    advance.finished = true;
    advance.time = 95.2;
    game.handle(advance);
    const auto b = game.engine().racer("b");
    EXPECT_EQ(b->progress, 3);
    EXPECT_EQ(b->finishTime, 95.2);
    // Progress 3 of 3 sends the car to position 4, one past the last station.
    EXPECT_EQ(rig.scene->positions["b"], 4);

    RaceMessage cross = message("mistake", "c");
    cross.cross = true;
    game.handle(cross);
    // The message carries no counts, so the cross itself adds one mistake and one cross.
    EXPECT_EQ(game.engine().racer("c")->mistakes, 1);
    EXPECT_EQ(game.engine().racer("c")->crosses, 1);
    EXPECT_EQ(rig.scene->crosses, (std::vector<std::string>{"c"}));
    EXPECT_EQ(rig.scene->marks["c"], 1);

    // Unknown ids and "advance" without progress change nothing.
    const RaceEngine before = game.engine();
    game.handle(message("advance", "zed"));
    game.handle(message("advance", "c"));
    EXPECT_EQ(game.engine(), before);
}

// Counts in an echo are taken only when they are higher than the local ones: local 1 against 0
// stays 1, local 1 against 3 becomes 3. Without this a late echo would erase a mistake made since
// it was sent.
TEST(RaceGameRoom, EchoesOfTheOwnMessagesNeverTakeBackMistakes)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}));
    ASSERT_TRUE(rig.untilTask());
    game.pick(0); // wrong
    ASSERT_EQ(game.engine().me().mistakes, 1);

    // The echo of an "advance" sent before that mistake arrives late.
    RaceMessage stale = message("advance", "a");
    stale.progress = 0;
    stale.mistakes = 0;
    stale.crosses = 0;
    game.handle(stale);
    EXPECT_EQ(game.engine().me().mistakes, 1);

    RaceMessage ahead = message("mistake", "a");
    ahead.mistakes = 3;
    ahead.crosses = 1;
    game.handle(ahead);
    EXPECT_EQ(game.engine().me().mistakes, 3);
    EXPECT_EQ(game.engine().me().crosses, 1);
}

TEST(RaceGameRoom, PresenceHornsAndReactionsOfOthers)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}));
    RaceMessage away = message("online", "b");
    away.online = false;
    game.handle(away);
    EXPECT_EQ(game.toast(), QStringLiteral("b lost connection"));
    EXPECT_TRUE(game.offline().contains("b"));
    away.online = true;
    game.handle(away);
    EXPECT_EQ(game.toast(), QStringLiteral("b is back"));
    EXPECT_FALSE(rig.scene->absent["b"]);

    game.handle(message("horn", "b"));
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::horn);
    EXPECT_EQ(game.toast(), QStringLiteral("b honks"));
    // No emoji is given in this message, and the clapping hands are what the game shows instead.
    game.handle(message("emoji", "b"));
    EXPECT_EQ(rig.scene->emojis.back(), (std::pair<std::string, std::string>{"b", "👏"}));

    // Changed in the middle of a round, the setting must already hold for the next horn and
    // reaction.
    rig.env.settings().setValue(QStringLiteral("raceHideReactions"), true);
    const std::size_t effects = rig.effects.size();
    const std::size_t emojis = rig.scene->emojis.size();
    // Lets the toast of the earlier horn run out; otherwise its text would still stand and the
    // check for no toast would fail.
    rig.advance(2.1);
    game.handle(message("horn", "b"));
    game.handle(message("emoji", "b"));
    EXPECT_EQ(rig.effects.size(), effects);
    EXPECT_EQ(rig.scene->emojis.size(), emojis);
    EXPECT_EQ(game.toast(), std::nullopt);
    // The own horn still works.
    game.honk();
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::horn);
    EXPECT_EQ(rig.sentTypes().back(), "horn");

    game.handle(message("left", "b"));
    EXPECT_EQ(game.toast(), QStringLiteral("b left the race"));
    EXPECT_EQ(game.othersPresent(), 0);
}

// Horn times: 0 s counts, 7.9 s is refused, 8.05 s and 16.1 s count, and 24.15 s is refused
// because the three are used up. A refused horn costs nothing, which is why 2 are left after the
// second call.
TEST(RaceGameRoom, ThreeHornsAtLeastEightSecondsApartAndReactionsEveryOnePointTwo)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}));
    game.honk();
    rig.advance(7.9);
    game.honk(); // still cooling down: not used up
    EXPECT_EQ(game.hornsLeft(), 2);
    rig.advance(0.15);
    game.honk();
    rig.advance(8.05);
    game.honk();
    EXPECT_EQ(game.hornsLeft(), 0);
    rig.advance(8.05);
    game.honk();
    EXPECT_EQ(game.hornsLeft(), 0);
    std::vector<std::string> horns = rig.sentTypes();
    EXPECT_EQ(std::count(horns.begin(), horns.end(), "horn"), 3);

    game.react(QStringLiteral("😈"));
    game.react(QStringLiteral("😅"));
    // The second reaction came right after the first and was dropped, not delayed; 1.25 s later
    // the limit of 1.2 s has passed and the same emoji goes out once.
    rig.advance(1.25);
    game.react(QStringLiteral("😅"));
    std::vector<std::string> emojis;
    for (const auto &m : rig.sent) {
        if (m.t == "emoji")
            emojis.push_back(*m.e);
    }
    EXPECT_EQ(emojis, (std::vector<std::string>{"😈", "😅"}));
}

TEST(RaceGameRoom, OvertakeToastsComeAtMostEveryTwoAndAHalfSeconds)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}));
    // "a" leads "b" by id at the start; "b" passes.
    RaceMessage advance = message("advance", "b");
    // Both stand at progress 0, so a single station is enough to swap the order and raise the
    // toast.
    advance.progress = 1;
    game.handle(advance);
    EXPECT_EQ(game.toast(), QStringLiteral("b passed you"));
    EXPECT_EQ(game.lastOrder(), (std::vector<std::string>{"b", "a"}));
    // One second later the own racer passes back: stored, not shown.
    rig.advance(1.0);
    ASSERT_TRUE(rig.untilTask());
    game.pick(1);
    rig.advance(0.1);
    game.handle(advance);
    EXPECT_EQ(game.toast(), QStringLiteral("b passed you"));
}

TEST(RaceGameRoom, ResultsCelebrateWithTheServersPlace)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}), 1);
    ASSERT_TRUE(rig.untilTask());
    game.pick(1);
    rig.advance(1.0);
    ASSERT_TRUE(game.engine().isFinished());
    RaceMessage results = message("results");
    auto me = racePlayer("a", 0);
    // The server's place decides the celebration: 2 gives the short fanfare and one confetti. Its
    // finish time of 9.0 also replaces the one measured locally.
    me.place = 2;
    me.finish = 9.0;
    me.finished = true;
    me.progress = 1;
    auto other = racePlayer("b", 1);
    other.finished = true;
    other.finish = 8.0;
    other.progress = 1;
    results.players = std::vector<RacePlayer>{me, other};
    game.handle(results);
    EXPECT_TRUE(game.resultsFinal());
    EXPECT_TRUE(game.celebrated());
    EXPECT_EQ(rig.effects.back(), RaceSoundEffect::fanfareShort);
    EXPECT_EQ(rig.scene->confettis, 1);
    EXPECT_EQ(game.engine().me().finishTime, 9.0);
    EXPECT_TRUE(rig.logged(QStringLiteral("race: results from server – my place 2")));
    // Everybody is done: the poll opens 1.8 s later.
    rig.advance(1.85);
    EXPECT_TRUE(game.pollOpen());
}

// The own yes counts too, among four voters. One yes from the others makes 2 of 4, just half, and
// fails; two make 3 of 4 and pass. The host alone then starts the rematch through the callback,
// which stays silent for a guest.
TEST(RaceGameRoom, OnlinePollNeedsMoreThanHalfAndTheHostHandsOver)
{
    const struct {
        bool host;
        std::vector<bool> others;
        bool decision;
    } cases[] = {{true, {true, false, false}, false}, {true, {true, true, false}, true}, {false, {true, true, true}, true}};
    for (const auto &c : cases) {
        RaceGameRig rig;
        std::vector<RacePlayer> players{racePlayer("a", 0), racePlayer("b", 1), racePlayer("c", 2), racePlayer("d", 3)};
        RaceGame &game = rig.make(articleRace(1), room(players, c.host));
        int rematches = 0;
        game.setOnRematch([&rematches] { ++rematches; });
        game.openPoll();
        game.vote(true);
        EXPECT_EQ(rig.sent.back().t, "vote");
        const std::string ids[] = {"b", "c", "d"};
        for (std::size_t i = 0; i < 3; ++i) {
            RaceMessage v = message("vote", ids[i]);
            v.yes = c.others[i];
            game.handle(v);
        }
        EXPECT_EQ(game.pollDecision(), c.decision);
        rig.advance(1.85);
        EXPECT_EQ(rematches, c.host && c.decision ? 1 : 0);
        // At 1.85 + 18.2 = 20.05 s after the decision, a guest with a won poll and no new race is
        // shown the results.
        rig.advance(18.2);
        EXPECT_EQ(game.showResult(), !c.host && c.decision);
    }
}

TEST(RaceGameRoom, AVoterGoingOfflineLeavesTheOwnVoteToDecide)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(1), room({racePlayer("a", 0), racePlayer("b", 1)}));
    game.openPoll();
    RaceMessage away = message("online", "b");
    away.online = false;
    // Offline racers leave the count, so the own yes is 1 of 1. With b still counted it would be 1
    // of 2, which is not more than half.
    game.handle(away);
    game.vote(true);
    EXPECT_EQ(game.pollDecision(), true);
    EXPECT_TRUE(rig.logged(QStringLiteral("race: poll yes 1/1 → true")));
}

TEST(RaceGameRoom, AloneInTheRoomThereIsNoPollAndTheHostsEndShowsResults)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}), 1);
    game.handle(message("left", "b"));
    ASSERT_TRUE(rig.untilTask());
    game.pick(1);
    rig.advance(1.0);
    // Results without a player list are accepted too, and the wait of 1.8 s ends in the results
    // view since there is nobody left to vote with.
    game.handle(message("results"));
    rig.advance(1.85);
    EXPECT_FALSE(game.pollOpen());
    EXPECT_TRUE(game.showResult());
    EXPECT_TRUE(rig.logged(QStringLiteral("race: finished alone in the room – no poll")));

    RaceGameRig other;
    RaceGame &ended = started(other, room({racePlayer("a", 0), racePlayer("b", 1)}));
    ended.handle(message("ended"));
    EXPECT_EQ(ended.toast(), QStringLiteral("The host ended the race"));
    // The switch to the results comes between 1.45 and 1.55 s after the end, so the toast is seen
    // first.
    other.advance(1.45);
    EXPECT_FALSE(ended.showResult());
    other.advance(0.1);
    EXPECT_TRUE(ended.showResult());
}

TEST(RaceGameRoom, ANewDefinitionFromTheServerStartsTheNextRound)
{
    RaceGameRig rig;
    RaceGame &game = started(rig, room({racePlayer("a", 0), racePlayer("b", 1)}));
    std::vector<std::string> seen;
    game.setOnNewRace([&seen](const RaceDefinition &d, const std::vector<RacePlayer> &players) {
        seen.push_back(d.id + "/" + std::to_string(players.size()));
    });
    RaceMessage race = message("race");
    // The first message repeats the running round's id, RACE-1, and is ignored. The second must
    // have its id changed by hand because articleRace() gives that same id to each race.
    race.definition = game.definition();
    game.handle(race);
    race.definition = articleRace(3);
    race.definition->id = "RACE-2";
    game.handle(race);
    // The message brought no player list, so the two players handed on are those of the running
    // round.
    EXPECT_EQ(seen, (std::vector<std::string>{"RACE-2/2"}));
}
