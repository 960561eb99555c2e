/*
 * Checks the values a road scene is drawn from. A scene state is a snapshot of a run: it copies
 * times as plain seconds and works out the car's position from them, so it can be compared and
 * read without the run. The other tests cover which zone a road gets from its world or id, the
 * table of zones, the layout for a given size, and the blending of colours.
 */
#include <gtest/gtest.h>

#include "core/road/RoadSceneState.h"
#include "core/road/Zone.h"

using namespace quendal;

namespace {

// The two words give the two gates expected below. Without a world the id alone decides the zone.
RoadLevel roadWithId(std::string id, std::optional<std::string> world = std::nullopt)
{
    RoadLevel level;
    level.id = std::move(id);
    level.world = std::move(world);
    level.words = {"Haus", "Maus"};
    return level;
}

} // namespace

TEST(RoadSceneState, SnapshotOfANewRun)
{
    const RoadRun run(roadWithId("mine"));
    const RoadSceneState state(run, 0.3, false, RoadSceneState::TranslationDisplay::always);
    EXPECT_EQ(state.driveStart, std::nullopt);
    EXPECT_EQ(state.openedAt, std::nullopt);
    EXPECT_EQ(state.blockedAt, std::nullopt);
    EXPECT_EQ(state.arrivedAt, std::nullopt);
    EXPECT_EQ(state.finishedAt, std::nullopt);
    EXPECT_EQ(state.position(1e9), -1);
    EXPECT_EQ(state.gateCount, 2);
    EXPECT_EQ(state.region, 5); // "mine" is night
    // A level is assessable unless told otherwise, so a new run is not listen-only.
    EXPECT_FALSE(state.listenOnly);
}

TEST(RoadSceneState, CopiesTheRunsTimesAndBursts)
{
    RoadLevel level = roadWithId("x", "city");
    level.assessable = false;
    level.modes = {RoadGateMode::recall};
    RoadRun run(level);
    const Instant t = Instant::fromReferenceSeconds(1000);
    run.start(t);
    run.arrive(t.plusSeconds(1.15));
    run.pass(t.plusSeconds(2));
    // A drive with its own duration, which the snapshot must copy instead of the default of 1.15.
    // Beginning it does not drop the sparkle of the pass.
    run.beginDrive(t.plusSeconds(3), 0.8, 0, 1);
    const RoadSceneState state(run, 0, true, RoadSceneState::TranslationDisplay::never);
    // Seconds on the reference scale, not since the start of the run: 1000 + 3.
    EXPECT_EQ(state.driveStart, 1003.0);
    EXPECT_EQ(state.driveDuration, 0.8);
    EXPECT_EQ(state.arrivedAt, 1001.15);
    EXPECT_EQ(state.openedAt, 1002.0);
    ASSERT_EQ(state.bursts.size(), 1u);
    EXPECT_EQ(state.bursts[0], (RoadSceneState::Burst{RoadBurst::Kind::sparkle, 1002.0}));
    EXPECT_TRUE(state.listenOnly);
    EXPECT_TRUE(state.preview);
    EXPECT_TRUE(state.revealed);
    EXPECT_EQ(state.modes, level.modes);
    // The world "city" decides here, and the id "x" is not consulted.
    EXPECT_EQ(state.region, 3);
    EXPECT_EQ(state.phase, RoadPhase::driving);
}

// Uses the same rules as the run's own position, computed from plain seconds. The two must agree,
// or the drawn car would be away from where the run has it.
TEST(RoadSceneState, PositionAlongADrive)
{
    RoadSceneState state;
    state.driveStart = 100;
    state.driveFrom = 1;
    state.driveTo = 2;
    state.driveDuration = 2;
    for (const auto &[now, position] : std::vector<std::pair<double, double>>{
             {99, 1}, {100, 1}, {101, 1.5}, {102, 2}, {500, 2}})
        EXPECT_DOUBLE_EQ(state.position(now), position) << now;
    // Without a duration the car is at the destination from the start moment on.
    state.driveDuration = 0;
    EXPECT_EQ(state.position(100), 2);
    EXPECT_EQ(state.position(101), 2);
}

TEST(RoadSceneState, MicLevelMovesInSteps)
{
    // The level is rounded to steps of 0.05. 0.125 is 2.5 steps and goes up to 0.15, while 0.124
    // is 2.48 steps and goes down to 0.1.
    for (const auto &[level, step] : std::vector<std::pair<double, double>>{
             {0.125, 0.15}, {0.124, 0.1}, {0.12, 0.1}, {1.0, 1.0}, {0.0, 0.0}})
        EXPECT_DOUBLE_EQ(RoadSceneState::quantisedMicLevel(level), step) << level;
    const RoadRun run(roadWithId("a"));
    // 0.31 and 0.32 both become 0.3, so the snapshots are equal, while 0.33 becomes 0.35. Small
    // changes of the microphone level thus do not make a new state.
    EXPECT_EQ(RoadSceneState(run, 0.31, false, {}), RoadSceneState(run, 0.32, false, {}));
    EXPECT_NE(RoadSceneState(run, 0.31, false, {}), RoadSceneState(run, 0.33, false, {}));
}

// A road without words (a damaged custom road, a lesson without words) shows no word at all.
TEST(RoadSceneState, EmptyRoadHasNoCurrentWord)
{
    RoadLevel level = roadWithId("custom-x");
    level.words.clear();
    RoadRun run(level);
    run.index = 0;
    EXPECT_EQ(RoadSceneState(run, 0, false, {}).currentWord(), "");
    run.level.words = {"a", "b"};
    // An index past the end shows the last word, as the run itself does.
    run.index = 7;
    EXPECT_EQ(RoadSceneState(run, 0, false, {}).currentWord(), "b");
}

// Matching is exact, and an unknown or empty setting falls back to always showing the translation.
TEST(RoadSceneState, TranslationSetting)
{
    using D = RoadSceneState::TranslationDisplay;
    EXPECT_EQ(translationDisplayFromSetting("afterAnswer"), D::afterAnswer);
    EXPECT_EQ(translationDisplayFromSetting("never"), D::never);
    for (const char *other : {"always", "", "Never", "sometimes"})
        EXPECT_EQ(translationDisplayFromSetting(other), D::always) << other;
}

TEST(Zone, RoadsZoneFromWorldOrId)
{
    struct Case {
        std::string id;
        std::optional<std::string> world;
        Zone::Kind zone;
    };
    // A world counts only if it is exactly a zone name, so "Forest" is passed over and "level-A1"
    // gives the lake as it does without a world. The hashed ids are pinned because another way of
    // hashing would move existing roads to other zones.
    for (const Case &c : std::vector<Case>{
             {"mine", std::nullopt, Zone::Kind::night},
             {"level-A1", std::nullopt, Zone::Kind::lake},
             {"level-A2", std::nullopt, Zone::Kind::forest},
             {"level-B2", std::nullopt, Zone::Kind::city},
             {"", std::nullopt, Zone::Kind::fields},
             {"review", "night", Zone::Kind::night},
             {"mine", "city", Zone::Kind::city},
             {"level-A1", "Forest", Zone::Kind::lake}, // not a zone name: the id decides
             // Hashed by Unicode scalars, not bytes.
             {"Straße-ü", std::nullopt, Zone::Kind::lake},
             {"road-😀", std::nullopt, Zone::Kind::lake},
             {"چای", std::nullopt, Zone::Kind::night},
         })
        EXPECT_EQ(roadZone(roadWithId(c.id, c.world)), c.zone) << c.id;
}

TEST(Zone, TableAndLookup)
{
    EXPECT_EQ(zoneKindFromRaw("forest"), Zone::Kind::forest);
    EXPECT_EQ(zoneKindFromRaw("Forest"), std::nullopt);
    const Zone &night = Zone::forKind(Zone::Kind::night);
    EXPECT_EQ(night.light, 0x8486BEu);
    EXPECT_EQ(night.clouds, 0.2);
    EXPECT_EQ(night.haze, 0x2A2D63u);
    EXPECT_EQ(night.props.size(), 9u);
    EXPECT_EQ(night.props[6], (PropSpec{"night-campfire", 38, PropSpec::Point{0.5, 0.3}}));
    // Listed in the order of kAllZoneKinds, which the table must follow too, as the loop checks.
    const std::vector<std::size_t> propCounts{10, 10, 9, 9, 8, 9};
    for (std::size_t i = 0; i < kAllZoneKinds.size(); ++i) {
        EXPECT_EQ(Zone::table()[i].kind, kAllZoneKinds[i]);
        EXPECT_EQ(Zone::table()[i].props.size(), propCounts[i]) << i;
    }
    EXPECT_EQ(Zone::forKind(Zone::Kind::city).props[2].glow, (PropSpec::Point{0.49, 0.82}));
    EXPECT_EQ(Zone::forKind(Zone::Kind::fields).sunGlow, 0.55);
}

TEST(SideLayout, PhoneSizedScene)
{
    const SideLayout layout(390, 600, 0, 0);
    // By the height rule of the next test, 600 points would allow about (600 - 6) / 318 = 1.87, so
    // here the width sets the scale.
    EXPECT_NEAR(layout.s, 1.147, 0.001);
    EXPECT_NEAR(layout.roadHeight, 105.5, 0.1);
    EXPECT_NEAR(layout.foreground, 91.8, 0.1);
    EXPECT_NEAR(layout.roadTop, 409.6, 0.1);
    EXPECT_NEAR(layout.unit, 344.1, 0.1);
    EXPECT_DOUBLE_EQ(layout.carX, 85.8);
}

TEST(SideLayout, ShortScenesUseAtLeast220Points)
{
    // The fourth argument is taken off the height: 150 - 40 = 110 is raised to 220, and 260 - 40
    // is exactly 220, so both scenes get the same scale.
    const SideLayout tiny(390, 150, 0, 40);
    const SideLayout floor(390, 260, 0, 40);
    EXPECT_DOUBLE_EQ(tiny.s, floor.s);
    EXPECT_DOUBLE_EQ(tiny.roadTop, floor.roadTop);
    EXPECT_DOUBLE_EQ(tiny.s, (220.0 - 6) / 318);
    EXPECT_DOUBLE_EQ(SideLayout(100, 600, 0, 0).s, 0.55); // the smallest scale
    // The largest scale, however big the scene.
    EXPECT_DOUBLE_EQ(SideLayout(3000, 3000, 0, 0).s, 1.7);
}

TEST(MixHex, BlendsChannelByChannel)
{
    // Each channel is scaled to 0 to 1 and blended on its own; the fourth value is 0. Exact
    // comparison works because 0.5 has an exact float value.
    EXPECT_EQ(mixHex(0xFFFFFF, 0x000000, 0.5), (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0}));
    EXPECT_EQ(mixHex(0xFFFFFF, 0x000000, 0), (std::array<float, 4>{1, 1, 1, 0}));
    const auto red = mixHex(0xFF0000, 0x00FF00, 0.25);
    EXPECT_FLOAT_EQ(red[0], 0.75f);
    EXPECT_FLOAT_EQ(red[1], 0.25f);
    EXPECT_FLOAT_EQ(red[2], 0);
    // A share of 2.0 goes past the second colour: 0 + 2 x (1 - 0) = 2. Callers must keep the share
    // within 0 to 1 if they need a valid colour.
    EXPECT_FLOAT_EQ(mixHex(0x000000, 0x0000FF, 2.0)[2], 2.0f); // not clamped
}
