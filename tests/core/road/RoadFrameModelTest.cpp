/*
 * Runs the road scene frame by frame with fake art and a controlled clock, then inspects the
 * sprites, camera and counters that result. Tests change the model's state between frames, and the
 * next frame picks the change up. Smoothed values such as the zoom need many frames to settle,
 * while textures follow a change of region in a single frame. Sprites are looked up by their group
 * and their index within it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/road/RoadFrameModel.h"
#include "core/road/SceneNoise.h"
#include "core/road/RoadFrameRig.h"

using namespace quendal;
using namespace quendal::test;


TEST(SceneNoise, IsTheSplitMixHashOfSlotAndSalt)
{
    // Computed independently in unsigned 64-bit arithmetic.
    EXPECT_DOUBLE_EQ(sceneNoise(0, 0), 0.0);
    // The expected values are fixed constants, so any change to the hash, the salt handling or the
    // rounding shows up here. Scenery placed by this noise would move along with it.
    EXPECT_DOUBLE_EQ(sceneNoise(1, 81), 0.085);
    // Slots left of the origin are negative and must hash to a value from 0 up to 1 as well.
    EXPECT_DOUBLE_EQ(sceneNoise(-3, 42), 0.6822);
    EXPECT_DOUBLE_EQ(sceneNoise(123456, 91), 0.9414);
    EXPECT_DOUBLE_EQ(sceneNoise(7, 41), 0.2249);
}

TEST(RoadFrameModel, TheEmptySnapshotDrawsTheFieldsWithoutGatesAndTheCarOneSpacingLeftOfItsPlace)
{
    Rig rig;
    const SceneFrame &f = rig.frames();
    EXPECT_EQ(rig.model.shownRegion(), 0) << "the first frame applies region 0";
    ASSERT_TRUE(find(f, G::sky));
    EXPECT_EQ(find(f, G::sky)->texture.name, "sky-fields.jpg");
    ASSERT_TRUE(find(f, G::roadTiles));
    EXPECT_EQ(find(f, G::roadTiles)->texture.name, "road-dirt");
    EXPECT_EQ(count(f, G::gateFrames), 0);
    const SideLayout L = rig.layout();
    ASSERT_TRUE(find(f, G::car));
    EXPECT_DOUBLE_EQ(find(f, G::car)->x, L.carX - L.unit);
    // x is the centre of the sprite, so adding half the width gives its right edge.
    EXPECT_LT(find(f, G::car)->x + find(f, G::car)->width / 2, 0) << "off the left edge";
    for (std::size_t i = 1; i < f.sprites.size(); ++i)
        ASSERT_LE(f.sprites[i - 1].z, f.sprites[i].z) << "back to front";
}

TEST(RoadFrameModel, DriverNumberOfTheSetting)
{
    // An unset value gives 1, and stored numbers are clamped to 1 to 3: 7 becomes 3, while 0 and
    // -4 become 1.
    const std::vector<std::pair<std::optional<long long>, int>> cases{{std::nullopt, 1}, {0, 1}, {2, 2}, {7, 3}, {-4, 1}};
    // The -99 only labels the unset case in a failure message; it is never passed to the model.
    for (const auto &[stored, want] : cases)
        EXPECT_EQ(RoadFrameModel::driverNumber(stored), want) << stored.value_or(-99);
    FakeSceneArt art;
    // Set up without the rig, so the driver, the size and the state are all given before the first
    // frame is asked for.
    RoadFrameModel model(art, 1);
    model.setDriver(RoadFrameModel::driverNumber(2));
    model.resize(390, 600);
    model.state = road(0);
    const SceneFrame &f = model.frame(1, kNow);
    ASSERT_TRUE(find(f, G::driverSprite));
    EXPECT_EQ(find(f, G::driverSprite)->texture.name, "driver-2");
    EXPECT_FALSE(find(f, G::driverSprite)->clip.empty()) << "cut to the window";
}

TEST(RoadFrameModel, FrameRateLineAfterMoreThanThirtyCountedFramesWhenTheRunPauses)
{
    // The two runs lie on either side of the limit. 30 frames give 29 counted plus the pausing
    // one, 30 in all, which is not more than thirty. 31 frames reach 31 and produce the line.
    for (const int frames : {30, 31}) {
        Rig rig;
        rig.model.state = road(0, RoadPhase::listening);
        rig.frames(frames); // the first frame is not counted (no frame before it)
        EXPECT_EQ(rig.model.countedFrames(), frames - 1);
        rig.model.state.phase = RoadPhase::paused;
        rig.frames(); // counted, then the phase change
        if (frames == 30) {
            EXPECT_TRUE(rig.lines.empty());
            EXPECT_EQ(rig.model.countedFrames(), 30) << "keeps counting";
        } else {
            ASSERT_EQ(rig.lines.size(), 1u);
            // A frame of 1/60 s lasts 16.7 ms, which is shown rounded as 17.
            EXPECT_EQ(rig.lines[0], "road: scene 60.0 fps, slow 0 of 31, worst 17 ms");
            // The count starts over after a line is written, so the next line covers only frames
            // that follow it.
            EXPECT_EQ(rig.model.countedFrames(), 0);
        }
    }
}

TEST(RoadFrameModel, ALongPauseSmoothsByATenthOfASecondAndIsNotCounted)
{
    Rig rig;
    rig.model.bottomInset = 0;
    // Lets the inset settle at 0 first, so that the jump to 100 is smoothed from a known value.
    rig.frames(30);
    const int counted = rig.model.countedFrames();
    rig.model.bottomInset = 100;
    rig.clock += 0.5;
    rig.model.frame(rig.clock, rig.now);
    EXPECT_EQ(rig.model.countedFrames(), counted);
    // Smoothing runs at a rate of 6 per second, with the time step capped at 0.1 s: 1 - exp(-0.6)
    // moves the inset to about 45.1. The full 0.5 s would have taken it to about 95, a visible
    // jump after a stall.
    EXPECT_NEAR(*rig.model.shownBottom(), 100 * (1 - std::exp(-0.6)), 1e-9);
}

TEST(RoadFrameModel, CameraZoomsInWhileAGateWaitsAndOutWhileDriving)
{
    Rig rig;
    rig.model.state = road(2, RoadPhase::listening);
    // The zoom approaches its target gradually, so the test allows three seconds at 60 frames per
    // second before comparing.
    rig.frames(180);
    EXPECT_NEAR(rig.model.zoom(), RoadFrameModel::kFocusZoom, 0.001);
    rig.model.state.phase = RoadPhase::driving;
    rig.model.state.driveStart = rig.now;
    rig.frames(180);
    EXPECT_NEAR(rig.model.zoom(), 1, 0.001);
}

TEST(RoadFrameModel, ABlockedGateShakesTheCameraForFourTenthsOfASecond)
{
    // Each call uses a fresh rig and draws two frames a sixtieth of a second apart. The block time
    // is set back from the second frame, so exactly blockedAgo seconds have passed when the camera
    // is read.
    const auto cameraX = [](std::optional<double> blockedAgo) {
        Rig rig;
        rig.model.state = road(1, RoadPhase::blocked);
        rig.model.frame(rig.clock, rig.now);
        if (blockedAgo)
            rig.model.state.blockedAt = rig.now + 1.0 / 60 - *blockedAgo;
        return rig.model.frame(rig.clock + 1.0 / 60, rig.now + 1.0 / 60).camera.x;
    };
    const double still = cameraX(std::nullopt);
    // At 0.1 s a quarter of the 0.4 s is over, which leaves 0.75 of the strength. The swing is 2.5
    // times the sine of 50 t, here sin(5), so the camera moves by about -1.8.
    EXPECT_NEAR(cameraX(0.1) - still, 0.75 * std::sin(5.0) * 2.5, 1e-5);
    EXPECT_DOUBLE_EQ(cameraX(0.45), still) << "none from 0.4 s on";
}

TEST(RoadFrameModel, ChangingTheRegionRetexturesTheGroundAndRebuildsTheGates)
{
    Rig rig;
    rig.model.state = road(1);
    rig.frames(6);
    // The fake art counts how often a sign is asked for. This baseline shows first that idle
    // frames ask for none, then that a new region does.
    const int signs = rig.art.signRequests;
    EXPECT_GT(signs, 0);
    rig.frames(6);
    EXPECT_EQ(rig.art.signRequests, signs) << "unchanged keys are not drawn again";
    rig.model.state.region = 3; // city
    const SceneFrame &f = rig.frames();
    EXPECT_EQ(find(f, G::roadTiles)->texture.name, "road-cobble");
    EXPECT_EQ(find(f, G::meadowTiles)->texture.name, "meadow-city");
    // The lower meadow keeps its general texture in the city, unlike the upper one.
    EXPECT_EQ(find(f, G::meadowLowTiles)->texture.name, "meadow");
    EXPECT_EQ(find(f, G::gateFrames, 1)->texture.name, "gate-frame") << "no geometry for gate-city: the generic frame";
    EXPECT_GT(rig.art.signRequests, signs) << "gates built again";
    EXPECT_EQ(find(f, G::sky)->texture.name, "sky-city.jpg");
}

TEST(RoadFrameModel, NightDimsTheGroundHidesSunAndBirdsAndLightsFireflies)
{
    Rig rig;
    rig.model.state.region = 5;
    // The frame is read only after 480 steps, eight seconds at 60 per second.
    const SceneFrame &f = rig.frames(480); // fireflies take a moment to appear
    EXPECT_EQ(count(f, G::sunGlow), 0);
    EXPECT_EQ(count(f, G::rays), 0);
    EXPECT_EQ(count(f, G::birds), 0);
    ASSERT_EQ(count(f, G::clouds), 5);
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Night clouds have a strength of 0.2 times a share from 0.72 to 0.94, so 0.144 to 0.188.
        // The small margin absorbs float rounding.
        EXPECT_GE(find(f, G::clouds, i)->alpha, 0.2f * 0.72f - 1e-6);
        EXPECT_LE(find(f, G::clouds, i)->alpha, 0.2f * 0.94f + 1e-6);
    }
    const SceneSprite *grass = find(f, G::grassFill);
    EXPECT_NEAR(grass->colour[0], 0.3135, 1e-5);
    EXPECT_NEAR(grass->colour[2], 0.254, 1e-5);
    const SceneSprite *tile = find(f, G::roadTiles);
    // Red is held lower than blue, so the ground turns cooler as well as darker. The tint works
    // only together with the full colour blend checked below.
    EXPECT_NEAR(tile->colour[0], 0.55, 1e-5);
    EXPECT_NEAR(tile->colour[2], 0.67, 1e-5);
    EXPECT_EQ(tile->colourBlend, 1);
    // Makes sure that the loop below has fireflies to check; with none it would pass without
    // testing anything.
    ASSERT_GT(count(f, G::floaters), 0);
    for (const SceneSprite &s : f.sprites)
        if ((s.id >> 32) == G::floaters) {
            // The upper 32 bits of a sprite id hold its group, which is how the loop picks out the
            // floaters.
            EXPECT_NEAR(s.colour[0], 0xD9 / 255.0, 1e-5);
            EXPECT_EQ(s.blend, SceneBlend::additive);
        }
}

TEST(RoadFrameModel, BirdsFlyOverFieldsLakeAndForestOnly)
{
    const std::vector<std::pair<int, int>> birdsByRegion{{0, 4}, {1, 4}, {2, 4}, {3, 0}, {4, 0}, {5, 0}};
    for (const auto &[region, birds] : birdsByRegion) {
        Rig rig;
        rig.model.state.region = region;
        EXPECT_EQ(count(rig.frames(), G::birds), birds) << region;
    }
    // Wings: bird i shows "bird-2" while the integer part of 8 t + i is odd.
    Rig rig;
    // The half puts the time midway between two wing changes, so a small shift does not alter the
    // result. Bird 0 has 8000, which is even, and bird 1 has 8001, which is odd.
    rig.now = 1000.0 + 1.0 / 16; // 8 t = 8000.5
    const SceneFrame &f = rig.frames();
    EXPECT_EQ(find(f, G::birds, 0)->texture.name, "bird-1");
    EXPECT_EQ(find(f, G::birds, 1)->texture.name, "bird-2");
}

TEST(RoadFrameModel, NothingScrollsBeforeTheFirstGate)
{
    // Uses a new rig for each position with the same clock, so any difference in the collected
    // places comes from the position alone.
    const auto tiles = [](double position) {
        Rig rig;
        rig.model.state.restPosition = position;
        const SceneFrame &f = rig.model.frame(rig.clock, rig.now);
        std::vector<double> xs;
        for (const SceneSprite &s : f.sprites)
            if (auto g = s.id >> 32; g == G::farTiles || g == G::midTiles || g == G::roadTiles || g == G::props)
                xs.push_back(s.x);
        return xs;
    };
    // Positions below 0 scroll like 0, so the ground stands still while the car drives in. The
    // comparison is exact and also covers the number of sprites.
    EXPECT_EQ(tiles(-1), tiles(-0.3));
    EXPECT_EQ(tiles(-1), tiles(0));
    EXPECT_NE(tiles(-1), tiles(0.5));
}

TEST(RoadFrameModel, CloudsKeepTheirTexturesAspect)
{
    Rig rig;
    rig.art.atlas["cloud-1"] = {240, 120};
    // A size of 0 by 0 must not lead to a division by zero; the height then falls back to half the
    // width.
    rig.art.atlas["cloud-4"] = {0, 0}; // missing
    const SceneFrame &f = rig.frames();
    EXPECT_DOUBLE_EQ(find(f, G::clouds, 0)->height, find(f, G::clouds, 0)->width / 2);
    EXPECT_DOUBLE_EQ(find(f, G::clouds, 1)->height, find(f, G::clouds, 1)->width / 2);
    // A cloud that drifts out at the left comes back from the right.
    const double x0 = find(f, G::clouds, 0)->x;
    // Kept as a number, because the loop below goes on to draw further frames.
    const double cw = find(f, G::clouds, 0)->width;
    bool wrapped = false;
    // Clouds drift to the left, so x only falls until a cloud comes back from the right. A larger
    // x than at the start therefore shows the wrap; 200 steps of one second bound the wait.
    for (int i = 0; i < 200 && !wrapped; ++i)
        wrapped = find(rig.frames(1, 1.0), G::clouds, 0)->x > x0;
    EXPECT_TRUE(wrapped);
    // At -cw / 2 the right edge touches the left border, so a cloud may not stay beyond that
    // point.
    EXPECT_GE(find(rig.model.lastFrame(), G::clouds, 0)->x, -cw / 2);
}

TEST(RoadFrameModel, RoadsidePropsKeepClearOfGatesAndNeverRepeatTheirNeighbour)
{
    const Zone &fields = Zone::forKind(Zone::Kind::fields);
    // Slots are 0.2 spacings apart, so slot 7 lies at 1.4, only 0.1 from the gate. Without gates
    // the same slot may hold a prop.
    EXPECT_EQ(roadPropAt(fields, 7, false), nullptr) << "1.4 spacings: next to the gate at 1.5";
    ASSERT_NE(roadPropAt(fields, 7, true), nullptr) << "a preview has no gates";
    // Slots 19 and 29 draw the same row as the slot before (6 and 9): they take the next row,
    // after the last row the first.
    EXPECT_EQ(roadPropAt(fields, 19, false)->texture, "fields-sunflowers");
    EXPECT_EQ(roadPropAt(fields, 29, false)->texture, "fence-1");
}

TEST(RoadFrameModel, ANarrowForegroundStripHasNoForegroundProps)
{
    Rig rig;
    EXPECT_GT(count(rig.frames(), G::foreProps), 0);
    Rig low;
    low.model.bottomInset = 200; // the strip below the road shrinks to nothing
    EXPECT_EQ(count(low.frames(), G::foreProps), 0);
    // The limit for the strip: at 24 or less it is too narrow for foreground props.
    EXPECT_LE(low.layout().foreground, 24);
    // A preview has none either, even with the default inset that gives a normal road its
    // foreground props.
    Rig preview;
    preview.model.state.preview = true;
    EXPECT_EQ(count(preview.frames(), G::foreProps), 0);
}
