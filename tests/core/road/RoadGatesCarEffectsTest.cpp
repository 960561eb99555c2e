/*
 * Puts the road frame model, and the free functions for sign keys, badges and barrier angles, into
 * chosen road states and checks the results. The usual path is to build a state with road(),
 * change a few fields, run frames through a Rig, then look up sprites in the returned frame or ask
 * the model for its gates or its emitter count. Event times in the state, such as openedAt,
 * finishedAt or a burst's time, are on the scale of rig.now, which moves with the frames. An
 * event's age is therefore the number of frames advanced since it was set, divided by 60.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/road/GateSign.h"
#include "core/road/RoadFrameRig.h"

using namespace quendal;
using namespace quendal::test;

namespace {

// A set makes the window checks compare which gates are shown, not the order in which the model
// lists them.
std::set<int> gatesOf(const RoadFrameModel &m)
{
    const std::vector<int> v = m.gateIndices();
    return {v.begin(), v.end()};
}

// The card's other fields keep their defaults, so a sign case varies by article and translation
// alone.
RoadGateCard card(std::optional<Article> article, std::optional<std::string> translation)
{
    RoadGateCard c;
    c.article = article;
    c.translation = std::move(translation);
    return c;
}

} // namespace

TEST(RoadGates, TheWindowHoldsTheGateBehindTheCurrentAndTheNextTwoWhileOnScreen)
{
    struct Case {
        int index;
        double position;
        std::set<int> gates;
    };
    // The candidates run from index - 1 to index + 2, and those off screen drop out. At index 3
    // that is 2 to 5: resting at 3 leaves out gate 5, still too far ahead, while at 4.4 gate 5 has
    // come in and gate 2, now 2.4 spacings back, has gone.
    const std::vector<Case> cases{
        {0, -1, {0, 1}},   // driving in: gate 2 is still off screen
        {3, 3, {2, 3, 4}}, // at rest: the passed gate stays while on screen
        {3, 4.4, {3, 4, 5}},
        {9, 9, {8, 9, 10}}, // the finish gate (index = gate count) is in the window
    };
    for (const Case &c : cases) {
        Rig rig;
        rig.model.state = road(c.index);
        // road() sets restPosition to the index, so the case's own position must be written after
        // it.
        rig.model.state.restPosition = c.position;
        rig.frames();
        EXPECT_EQ(gatesOf(rig.model), c.gates) << c.index << " at " << c.position;
    }
    Rig finish;
    // Gates 0 to 9 belong to the ten words; index 10, equal to gateCount, is the finish. Resting
    // at 9 puts it one gate ahead, inside the window.
    finish.model.state = road(9);
    const SceneFrame &f = finish.frames();
    ASSERT_TRUE(find(f, G::gateFrames, 10));
    EXPECT_EQ(find(f, G::gateFrames, 10)->texture.name, "finish");
    EXPECT_DOUBLE_EQ(find(f, G::gateFrames, 10)->height, 1.12 * 205 * finish.layout().s);
    EXPECT_FALSE(find(f, G::gateSigns, 10)) << "the finish has no sign";

    Rig preview;
    preview.model.state = road(1);
    preview.model.state.preview = true;
    preview.frames();
    EXPECT_TRUE(preview.model.gateIndices().empty());
}

TEST(RoadGates, TheSignAtTheRestingPlaceIsPushedOnScreenAndOneFurtherStaysBetweenItsPosts)
{
    Rig rig;
    // The screen is 390 points wide, so the sign is cut to 374 and its right edge must lie at 382.
    // That puts its centre at 195 and its left edge at 8.
    rig.art.sign = {540, 120}; // wider than the screen allows at full size
    rig.model.state = road(2, RoadPhase::announcing);
    const SceneFrame &f = rig.frames();
    const SideLayout L = rig.layout();
    const SceneSprite *frame = find(f, G::gateFrames, 2);
    ASSERT_TRUE(frame);
    // At rest the current gate stands half a spacing ahead of the car; the gate itself does not
    // move when its sign is pushed.
    EXPECT_DOUBLE_EQ(frame->x, L.carX + L.unit / 2);
    const SceneSprite *sign = find(f, G::gateSigns, 2);
    ASSERT_TRUE(sign);
    EXPECT_NEAR(sign->width, L.width - 16, 1e-9) << "never wider than the screen less 16 points";
    EXPECT_NEAR(sign->x + sign->width / 2, L.width - 8, 1e-9) << "8 points to spare";

    Rig away;
    away.model.state = road(2, RoadPhase::announcing);
    // Half a spacing short of the resting place the sign must follow the gate again instead of the
    // screen edge.
    away.model.state.restPosition = 1.5;
    const SceneFrame &g = away.frames();
    const SceneSprite *gate = find(g, G::gateFrames, 2);
    // A sprite's x is its centre, so a fraction of the width counted from the left edge needs 0.5
    // taken off. The posts' middle is at 0.5445, which puts the sign 4.45% of the gate's width
    // right of centre. The rig's art holds no gate geometry here, so these fractions do not come
    // from it.
    const double mid = gate->x + gate->width * ((0.227 + 0.862) / 2 - 0.5);
    EXPECT_NEAR(find(g, G::gateSigns, 2)->x, mid, 1e-9);
}

TEST(RoadGates, SignKeysByModeRoleAndTranslationSetting)
{
    using D = RoadSceneState::TranslationDisplay;
    struct Case {
        const char *name;
        RoadGateMode mode;
        int gate;
        RoadPhase phase;
        D display;
        SignKey want;
    };
    const auto key = [](std::string main, std::optional<Article> a, bool hidden, bool translation,
                        std::optional<std::string> sub, std::optional<SignBadge> badge) {
        return SignKey{std::move(main), a, hidden, translation, std::move(sub), false, badge};
    };
    // With index 1, gate 0 is passed, gate 1 current and gate 2 ahead. A recall gate shows the
    // translation as its main line until it is passed, even with the display set to never, because
    // there it is the prompt; afterwards the word takes the main line and the translation moves to
    // the second. An article gate ahead keeps its article in the key but marks it hidden.
    const std::vector<Case> cases{
        {"recall before the answer", RoadGateMode::recall, 1, RoadPhase::armed, D::always,
         key("house", std::nullopt, false, true, std::nullopt, SignBadge::mic)},
        {"recall once passed", RoadGateMode::recall, 1, RoadPhase::passed, D::always,
         key("Haus", Article::das, false, false, "house", SignBadge::open)},
        {"recall with never", RoadGateMode::recall, 1, RoadPhase::announcing, D::never,
         key("house", std::nullopt, false, true, std::nullopt, SignBadge::question)},
        {"article gate ahead", RoadGateMode::article, 2, RoadPhase::armed, D::afterAnswer,
         key("Tür", Article::die, true, false, std::nullopt, std::nullopt)},
        {"passed gate after the answer", RoadGateMode::repeatAfter, 0, RoadPhase::armed, D::afterAnswer,
         key("Baum", Article::der, false, false, "tree", SignBadge::open)},
        {"never shows no second line", RoadGateMode::repeatAfter, 0, RoadPhase::armed, D::never,
         key("Baum", Article::der, false, false, std::nullopt, SignBadge::open)},
    };
    for (const Case &c : cases) {
        RoadSceneState s;
        s.words = {"Baum", "Haus", "Tür"};
        s.cards = {card(Article::der, "tree"), card(Article::das, "house"), card(Article::die, "door")};
        s.modes = {RoadGateMode::repeatAfter, RoadGateMode::repeatAfter, RoadGateMode::repeatAfter};
        s.modes[std::size_t(c.gate)] = c.mode;
        s.gateCount = 3;
        s.index = 1;
        s.phase = c.phase;
        s.translationDisplay = c.display;
        EXPECT_EQ(gateSignKey(c.gate, gateRole(c.gate, s.index), s), c.want) << c.name;
    }
    // Gate 0 has no word to read here; the key must come back with an empty main line instead of
    // reading past the list.
    RoadSceneState empty;
    EXPECT_EQ(gateSignKey(0, GateRole::current, empty).main, "") << "a road without words";
}

TEST(RoadGates, BadgeOfTheCurrentGateByPhase)
{
    struct Case {
        RoadPhase phase;
        bool heard, skip;
        RoadGateMode mode;
        std::optional<SignBadge> want;
    };
    using P = RoadPhase;
    using M = RoadGateMode;
    // The mode matters while announcing: repeatAfter gives speaking, recall gives question. Within
    // a phase, heardSpeech turns mic into hearing while listening, and passedBySkip turns open
    // into skipped once passed. Driving, drill and finished carry no badge.
    const std::vector<Case> cases{
        {P::announcing, false, false, M::repeatAfter, SignBadge::speaking},
        {P::announcing, false, false, M::recall, SignBadge::question},
        {P::armed, false, false, M::recall, SignBadge::mic},
        {P::listening, false, false, M::recall, SignBadge::mic},
        {P::listening, true, false, M::recall, SignBadge::hearing},
        {P::assessing, false, false, M::recall, SignBadge::thinking},
        {P::passed, false, false, M::recall, SignBadge::open},
        {P::passed, false, true, M::recall, SignBadge::skipped},
        {P::blocked, false, false, M::recall, SignBadge::closed},
        {P::decide, false, false, M::recall, SignBadge::closed},
        {P::note, false, false, M::recall, SignBadge::ear},
        {P::driving, false, false, M::recall, std::nullopt},
        {P::drill, false, false, M::recall, std::nullopt},
        {P::finished, false, false, M::recall, std::nullopt},
    };
    for (const Case &c : cases) {
        RoadSceneState s;
        s.phase = c.phase;
        s.heardSpeech = c.heard;
        s.passedBySkip = c.skip;
        EXPECT_EQ(gateBadge(GateRole::current, s, c.mode, gateRevealed(GateRole::current, s)), c.want)
            << int(c.phase);
    }
    // Away from the current gate the role decides, whatever the phase: the default state is enough
    // for both calls.
    EXPECT_EQ(gateBadge(GateRole::ahead, {}, M::recall, false), std::nullopt);
    EXPECT_EQ(gateBadge(GateRole::passed, {}, M::recall, true), SignBadge::open);
}

TEST(RoadGates, TheBarrierSwingsUpWithinSixTenthsOfASecondOvershootingOnTheWay)
{
    RoadSceneState s;
    EXPECT_EQ(barrierAngle(GateRole::current, s, 10), 0) << "not opened";
    s.openedAt = 10;
    EXPECT_NEAR(barrierAngle(GateRole::current, s, 10), 0, 1e-9);
    // At 0.45 s the angle is beyond its final 80 degrees; by 0.6 s it has settled there and stays,
    // as the check 20 s after opening shows.
    EXPECT_GT(barrierAngle(GateRole::current, s, 10.45), 80);
    EXPECT_NEAR(barrierAngle(GateRole::current, s, 10.6), 80, 1e-9);
    EXPECT_NEAR(barrierAngle(GateRole::current, s, 30), 80, 1e-9);
    EXPECT_NEAR(barrierAngle(GateRole::current, s, 9), 0, 1e-9) << "a clock set back keeps it down";
    // A passed gate is up even without an opening time, and a gate ahead stays down even when
    // openedAt is set, since that time belongs to the current gate.
    EXPECT_EQ(barrierAngle(GateRole::passed, {}, 0), 80);
    EXPECT_EQ(barrierAngle(GateRole::ahead, s, 30), 0);

    Rig rig;
    rig.model.state = road(3);
    const SceneFrame &f = rig.frames();
    // Sprites take radians while barrierAngle gives degrees: 80 degrees is about 1.396. With index
    // 3, gate 2 is passed and gate 3 is current but not opened.
    EXPECT_NEAR(find(f, G::gateBarriers, 2)->rotation, 80 * M_PI / 180, 1e-9);
    EXPECT_EQ(find(f, G::gateBarriers, 3)->rotation, 0);
}

TEST(RoadEffects, AnOpeningRingsFlashesAndSparklesOnceButASkipOnlyOpens)
{
    for (const bool skip : {false, true}) {
        Rig rig;
        rig.model.state = road(2, RoadPhase::armed);
        // The armed frame gives the sign's normal width. The number is kept, not the sprite,
        // because it is compared after more frames have run.
        const double signWidth = find(rig.frames(), G::gateSigns, 2)->width;
        rig.model.state.phase = RoadPhase::passed;
        rig.model.state.passedBySkip = skip;
        rig.model.state.openedAt = rig.now;
        // A skip still sets openedAt but gets no burst, so the ring, the flash and the sign's pop
        // have to be held back by passedBySkip.
        if (!skip)
            rig.model.state.bursts = {{RoadBurst::Kind::sparkle, rig.now}};
        const SceneFrame &f = rig.frames(13); // 0.2 s
        EXPECT_EQ(find(f, G::ring) != nullptr, !skip) << skip;
        EXPECT_EQ(find(f, G::flash) != nullptr, !skip) << skip;
        EXPECT_EQ(find(f, G::gateSigns, 2)->width > signWidth * 1.01, !skip) << "the sign pops " << skip;
        EXPECT_EQ(rig.model.oneShotEmitters(), skip ? 0 : 3);
        const SceneFrame &later = rig.frames(30); // 0.7 s
        EXPECT_FALSE(find(later, G::ring));
        EXPECT_FALSE(find(later, G::flash));
        EXPECT_EQ(rig.model.oneShotEmitters(), skip ? 0 : 3) << "played once";
        // 13 + 30 + 120 frames make about 2.7 s since the opening, past the 2.2 s after which the
        // emitters are gone.
        rig.frames(120);
        EXPECT_EQ(rig.model.oneShotEmitters(), 0) << "gone after 2.2 s";
    }
}

TEST(RoadEffects, BurstsAndStartsSeenLateDoNotPlay)
{
    struct Case {
        const char *name;
        double burstAgo; // < 0: none
        double driveAgo; // < 0: none
        int emitters;
        RoadBurst::Kind kind = RoadBurst::Kind::sparkle;
    };
    // How late is too late depends on the effect: a sparkle still plays at 0.5 s but not at 1.2 s,
    // while a drive's start is already missed at 0.4 s. A sparkle brings three emitters, dust and
    // a drive's start one.
    const std::vector<Case> cases{
        {"sparkle seen after 0.5 s", 0.5, -1, 3},
        {"sparkle seen after 1.2 s", 1.2, -1, 0},
        {"dust seen after 0.5 s", 0.5, -1, 1, RoadBurst::Kind::dust},
        {"drive seen at its start", -1, 0, 1},
        {"drive seen after 0.4 s", -1, 0.4, 0},
    };
    for (const Case &c : cases) {
        Rig rig;
        rig.model.state = road(1, c.driveAgo >= 0 ? RoadPhase::driving : RoadPhase::passed);
        if (c.burstAgo >= 0)
            rig.model.state.bursts = {{c.kind, rig.now - c.burstAgo}};
        if (c.driveAgo >= 0) {
            rig.model.state.driveStart = rig.now - c.driveAgo;
            rig.model.state.driveFrom = 1;
            rig.model.state.driveTo = 2;
        }
        // The first frame runs at the start time without moving the clock, so the model first
        // meets the event at exactly the age given in the case.
        rig.frames(2);
        EXPECT_EQ(rig.model.oneShotEmitters(), c.emitters) << c.name;
    }
}

TEST(RoadCar, AtTheFinishTheCarDrivesOffOneAndAHalfSpacingsWithTurningWheelsAndConfettiOnce)
{
    Rig rig;
    rig.model.state = road(10, RoadPhase::finished);
    const SceneFrame &first = rig.frames();
    const SideLayout L = rig.layout();
    EXPECT_DOUBLE_EQ(find(first, G::car)->x, L.carX);
    const double wheel = find(first, G::wheels, 0)->rotation;
    // Until finishedAt is set the car stays at its resting place, even in the finished phase; the
    // frame above relies on that for its starting values.
    rig.model.state.finishedAt = rig.now;
    rig.frames(2);
    EXPECT_EQ(rig.model.oneShotEmitters(), 4) << "confetti";
    const SceneFrame &f = rig.frames(150); // 2.5 s
    // After 152 frames, about 2.53 s, the car has come to 1.6 spacings beyond its resting place.
    EXPECT_NEAR(find(f, G::car)->x, L.carX + 1.6 * L.unit, 1e-9);
    EXPECT_NE(find(f, G::wheels, 0)->rotation, wheel);
    EXPECT_EQ(rig.model.oneShotEmitters(), 4) << "played once, still falling";
    rig.frames(150);
    EXPECT_EQ(rig.model.oneShotEmitters(), 0) << "gone after 4.5 s";
}

TEST(RoadCar, APreviewShowsNoCarAndABlockedGateShakesIt)
{
    Rig preview;
    preview.model.state = road(1);
    preview.model.state.preview = true;
    const SceneFrame &p = preview.frames();
    EXPECT_FALSE(find(p, G::car));
    EXPECT_FALSE(find(p, G::carShadow));
    EXPECT_EQ(count(p, G::floaters), 0);

    Rig rig;
    rig.model.state = road(1, RoadPhase::blocked);
    rig.model.state.blockedAt = rig.now - 0.1;
    const SceneFrame &f = rig.frames();
    const SideLayout L = rig.layout();
    // 0.1 s after the block the offset is 3.2 * sin(4.5), about 3.1 points to the left. Near
    // 800000000 a double moves in steps of about 1.2e-7 s, so the age is not exactly 0.1 and the
    // tolerance must be wider than the usual 1e-9.
    EXPECT_NEAR(find(f, G::car)->x, L.carX + 0.8 * 4 * std::sin(4.5), 1e-5);
    EXPECT_NEAR(find(f, G::carShadow)->x, find(f, G::car)->x, 1e-9);
}
