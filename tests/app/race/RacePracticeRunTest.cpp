// Whole practice rounds in virtual time: countdown, stations, rivals, finish, ghost times,
// celebration and the rematch poll.
#include <gtest/gtest.h>

#include <QVariantList>

#include "RaceGameRig.h"
#include "app/foundation/settings/AppSettings.h"

using namespace quendal;
using namespace quendal::test;

namespace {

// Answers every station right as soon as it is shown, until the poll opens.
void driveToPoll(RaceGameRig &rig, double limit = 400)
{
    for (double t = 0; t < limit && !rig.game->pollOpen(); t += 0.05) {
        if (rig.game->engine().phase() == RaceEngine::Phase::task()) {
            const auto station = rig.game->currentStation();
            rig.game->pick(station->answer);
        }
        rig.advance(0.05);
    }
}

struct RunRecord {
    std::vector<RaceEngine::Racer> standings;
    std::vector<double> stationTimes;
    std::optional<bool> decision;
};

RunRecord runSeeded(std::uint64_t seed)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(5), std::nullopt, seed);
    int rematches = 0;
    game.setOnRematch([&rematches] { ++rematches; });
    game.start();
    driveToPoll(rig);
    RunRecord record;
    for (const auto &s : game.standings())
        record.standings.push_back(s.racer);
    record.stationTimes = game.engine().stationTimes();
    game.vote(true);
    rig.advance(14);
    record.decision = game.pollDecision();
    return record;
}

} // namespace

TEST(RacePracticeRun, ASeededRaceRunsFromCountdownToTheRematch)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(articleRace(5), std::nullopt, 42);
    int rematches = 0;
    game.setOnRematch([&rematches] { ++rematches; });
    game.start();
    driveToPoll(rig);
    ASSERT_TRUE(game.pollOpen());

    // Everybody finished; the own racer drove 5 stations of 2 s with 0.35 + 0.45 s per station
    // (plus the word voice), so it beat every rival (at least 7 s a station).
    for (const auto &racer : game.engine().racers())
        EXPECT_TRUE(racer.finishTime) << racer.id;
    EXPECT_EQ(game.engine().place("me"), 1);
    EXPECT_TRUE(game.celebrated());
    EXPECT_EQ(rig.scene->confettis, 1);
    EXPECT_NE(std::find(rig.effects.begin(), rig.effects.end(), RaceSoundEffect::fanfare), rig.effects.end());
    for (const char *bot : {"bot-Anna", "bot-Murat", "bot-Sara"})
        EXPECT_EQ(rig.scene->positions[bot], 6) << bot;
    EXPECT_TRUE(rig.logged(QStringLiteral("race: finished (local place 1) in 0:")));
    EXPECT_TRUE(rig.sent.empty());

    // The ghost times are the station times, stored under the race's key.
    const QVariantList stored =
        rig.env.settings().value(QString::fromStdString(RaceGame::ghostKey(game.definition(), ""))).toList();
    ASSERT_EQ(stored.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(stored[i].toDouble(), game.engine().stationTimes()[static_cast<std::size_t>(i)]);

    // The rivals vote within 6 s; the own yes with their yeses starts a new round 1.8 s later.
    game.vote(true);
    rig.advance(6.1);
    ASSERT_TRUE(game.pollDecision().has_value());
    if (*game.pollDecision()) {
        EXPECT_EQ(game.toast(), QStringLiteral("New round starts …"));
        rig.advance(1.9);
        EXPECT_EQ(rematches, 1);
    }
    EXPECT_TRUE(rig.logged(QStringLiteral("race: poll yes ")));
}

TEST(RacePracticeRun, TheSameSeedReplaysTheSameRace)
{
    const RunRecord a = runSeeded(9);
    const RunRecord b = runSeeded(9);
    EXPECT_EQ(a.standings, b.standings);
    EXPECT_EQ(a.stationTimes, b.stationTimes);
    EXPECT_EQ(a.decision, b.decision);
}

TEST(RacePracticeRun, TheGhostDrivesTheStoredTimesAndNeverSlips)
{
    RaceGameRig rig;
    const RaceDefinition d = articleRace(3);
    // Station 1 lies in the past when the ghost starts: it waits 1.2 s there instead.
    rig.env.settings().setValue(QString::fromStdString(RaceGame::ghostKey(d, "")), QVariantList{-5.0, 20.0, 30.0});
    RaceGame &game = rig.make(d);
    game.start();
    rig.advance(4.75); // the start signal
    rig.advance(1.2);
    EXPECT_EQ(game.engine().racer("ghost")->progress, 1);
    rig.advance(18.6);
    EXPECT_EQ(game.engine().racer("ghost")->progress, 1);
    rig.advance(0.2);
    EXPECT_EQ(game.engine().racer("ghost")->progress, 2);
    rig.advance(10.0);
    const auto ghost = game.engine().racer("ghost");
    EXPECT_EQ(ghost->progress, 3);
    EXPECT_NEAR(*ghost->finishTime, 30.0, 0.06);
    EXPECT_EQ(ghost->mistakes, 0);
    for (const auto &[id, e] : rig.scene->emojis)
        EXPECT_NE(id, "ghost");
}

TEST(RacePracticeRun, PollRulesOfPractice)
{
    // Own no: no new round; own vote missing at the 12 s timeout: no new round.
    for (const std::optional<bool> own : {std::optional<bool>(false), std::optional<bool>()}) {
        RaceGameRig rig;
        RaceGame &game = rig.make(articleRace(5), std::nullopt, 3);
        int rematches = 0;
        game.setOnRematch([&rematches] { ++rematches; });
        game.start();
        driveToPoll(rig);
        ASSERT_TRUE(game.pollOpen());
        if (own)
            game.vote(*own);
        rig.advance(12.1);
        EXPECT_EQ(game.pollDecision(), false);
        rig.advance(3);
        EXPECT_EQ(rematches, 0);
        // A late vote changes nothing.
        game.vote(true);
        EXPECT_EQ(game.pollDecision(), false);
    }
}

TEST(RacePracticeRun, RivalsCrossStopAndHonkEvenWithReactionsHidden)
{
    bool sawCross = false;
    bool sawHorn = false;
    for (std::uint64_t seed = 1; seed <= 40 && !(sawCross && sawHorn); ++seed) {
        RaceGameRig rig;
        rig.env.settings().setValue(QStringLiteral("raceHideReactions"), true);
        RaceGame &game = rig.make(articleRace(10), std::nullopt, seed);
        std::vector<QString> toasts;
        QObject::connect(&game, &RaceGame::toastChanged, [&] {
            if (game.toast())
                toasts.push_back(*game.toast());
        });
        game.start();
        rig.advance(4.75 + 10 * 17 + 10 * 5 + 1);
        int horns = 0;
        for (auto e : rig.effects)
            horns += e == RaceSoundEffect::horn;
        int honkToasts = 0;
        for (const auto &t : toasts)
            honkToasts += t.endsWith(QStringLiteral(" honks"));
        EXPECT_EQ(horns, honkToasts) << seed;
        for (const char *bot : {"bot-Anna", "bot-Murat", "bot-Sara"}) {
            const auto racer = game.engine().racer(bot);
            ASSERT_TRUE(racer->finishTime) << bot;
            const auto crossEffects = std::count(rig.scene->crosses.begin(), rig.scene->crosses.end(), bot);
            EXPECT_EQ(racer->crosses, crossEffects) << bot;
            EXPECT_GE(racer->mistakes, 2 * racer->crosses) << bot;
            EXPECT_EQ(rig.scene->marks[bot], racer->mistakes) << bot;
            // Ten stations of 7 to 17 s, and 5 s more for each cross.
            EXPECT_GE(*racer->finishTime, 70 + 5 * racer->crosses - 0.1) << bot;
            EXPECT_LE(*racer->finishTime, 170 + 5 * racer->crosses + 0.1) << bot;
            sawCross = sawCross || racer->crosses > 0;
        }
        sawHorn = sawHorn || horns > 0;
    }
    EXPECT_TRUE(sawCross);
    EXPECT_TRUE(sawHorn);
}

TEST(RacePracticeRun, RivalsOfARaceWithoutStationsDriveStraightPastTheFinish)
{
    RaceGameRig rig;
    RaceGame &game = rig.make(raceOf({}));
    game.start();
    rig.advance(4.75); // the start signal
    int rivals = 0;
    for (const RaceRacerMeta &racer : rig.scene->racers) {
        if (racer.isSelf)
            continue;
        ++rivals;
        // No station to stop at: the finish line is the first place past none.
        EXPECT_EQ(rig.scene->positions[racer.id], 1) << racer.id;
    }
    EXPECT_GE(rivals, 3) << "three practice rivals, and the ghost when there is one";
}
