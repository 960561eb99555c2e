/*
 * Drives RaceScene by hand through time and checks the sprites it would draw. SceneRig builds a
 * scene with fixed text sizes; a test then changes the scene, asks for a frame at a chosen second
 * and looks sprites up by group and member. Time comes only from the values passed to frame, so
 * they must grow within a test, and the first frame merely starts the clock. Covered are the
 * random backdrop, driving, camera, name tags, highlights, effects, confetti and the drawing
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/race/RaceBackdropRandom.h"
#include "core/race/RaceScene.h"
#include "core/race/RaceScenePalette.h"

namespace quendal {
namespace {

// Text as wide as 0.6 of the point size per byte, 1.2 of it high.
class FixedArt final : public RaceSceneArt {
public:
    RaceTextSize labelSize(const std::string &text, double size) override
    {
        ++measured;
        return {0.6 * size * double(text.size()), 1.2 * size};
    }
    RaceTextSize emojiSize(const std::string &, double size) override { return {size, size}; }
    // Counts label measurements only, so a test can show that drawing a frame measures no text.
    int measured = 0;
};

using Player = RaceScene::Player;

// The first racer is the own one and the second the ghost, each in the lane of its index. Sprite
// members follow this order, so "anna" is member 2. There are six names, so count must not exceed
// 6.
std::vector<Player> racers(int count)
{
    static const char *names[] = {"me", "ghost", "anna", "murat", "sara", "lena"};
    static const char *colours[] = {"blue", "orange", "green", "red", "amber", "violet"};
    std::vector<Player> out;
    for (int i = 0; i < count; ++i)
        out.push_back({names[i], std::string("N") + names[i], colours[i], i == 0, i == 1, i});
    return out;
}

std::vector<std::int64_t> stations(int count)
{
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(i + 1);
    return out;
}

// The art is declared before the scene because members are built in that order and the scene is
// handed the art. With present set to false the scene knows its racers but has not been shown yet.
struct SceneRig {
    FixedArt art;
    RaceScene scene{art, 7};
    explicit SceneRig(int players = 3, int stationCount = 5, bool present = true)
    {
        scene.setRacers(racers(players), stations(stationCount));
        if (present)
            scene.present();
    }
    // Frames every `step` seconds from `from` up to `to`; returns the last time.
    double run(double from, double to, double step = 1.0 / 60)
    {
        double t = from;
        // The small tolerance keeps the last frame when adding up steps lands a hair above the
        // end.
        for (; t <= to + 1e-9; t += step)
            scene.frame(t);
        // The loop has already gone one step too far when it ends.
        return t - step;
    }
};

std::vector<SceneSprite> group(const SceneFrame &frame, std::uint32_t g)
{
    std::vector<SceneSprite> out;
    // A sprite id holds the group in its upper 32 bits and the member in the lower ones. The copy
    // keeps the drawing order and stays valid when later frames are drawn.
    std::copy_if(frame.sprites.begin(), frame.sprites.end(), std::back_inserter(out),
                 [&](const SceneSprite &s) { return (s.id >> 32) == g; });
    return out;
}

const SceneSprite *sprite(const SceneFrame &frame, std::uint32_t g, std::uint32_t member)
{
    const auto it = std::find_if(frame.sprites.begin(), frame.sprites.end(),
                                 [&](const SceneSprite &s) { return s.id == sceneSpriteId(g, member); });
    // Points into the frame's own list, so it must not outlive that list; null means nothing was
    // drawn under this id.
    return it == frame.sprites.end() ? nullptr : &*it;
}

TEST(RaceBackdropRandom, XorshiftStepsAndUnbiasedDrawsInRange)
{
    RaceBackdropRandom one(1);
    EXPECT_EQ(one.next(), 1082269761u); // 1 ^ 1<<13 = 8193; ^ >>7 = 8257; ^ <<17
    RaceBackdropRandom random(20937);
    for (int i = 0; i < 1000; ++i) {
        const double u = random.uniform(160, 340);
        ASSERT_GE(u, 160);
        ASSERT_LE(u, 340);
    }
    RaceBackdropRandom a(20937), b(20937);
    EXPECT_EQ(a.uniform(0, 1), b.uniform(0, 1));
}

TEST(RaceScene, SameStationCountGivesTheSameBackdrop)
{
    SceneRig a(3, 6), b(3, 6), c(3, 7);
    // Names and the particle seed do not matter; a rebuild draws the same again.
    auto named = racers(3);
    named[2].name = "Someone else";
    // Six stations again, but with other numbers: only how many there are shapes the backdrop.
    b.scene.setRacers(named, {4, 9, 12, 13, 20, 21});
    const auto backdropA = group(a.scene.frame(1), RaceScene::backdrop);
    const auto backdropB = group(b.scene.frame(1), RaceScene::backdrop);
    ASSERT_GT(backdropA.size(), 10u);
    EXPECT_EQ(backdropA, backdropB);
    // Sand, rows + 3 grass patches, then the stream.
    const int rows = a.scene.track()->rows();
    EXPECT_EQ(backdropA[0].width, a.scene.track()->worldSize().width + 2000);
    // Index 0 is the sand, so with 2 rows the patches are 1 to 5.
    for (int i = 1; i <= rows + 3; ++i) {
        EXPECT_EQ(backdropA[std::size_t(i)].texture.name, "disc");
        EXPECT_GE(backdropA[std::size_t(i)].width, 160);
        EXPECT_LE(backdropA[std::size_t(i)].width, 340);
        EXPECT_NEAR(backdropA[std::size_t(i)].alpha, 0.4, 1e-6);
    }
    EXPECT_NE(backdropA, group(c.scene.frame(1), RaceScene::backdrop));
}

TEST(RaceScene, WithoutStationsOrRivalsTheTrackStillHasOneStationAndTwoLanes)
{
    SceneRig rig(1, 0);
    ASSERT_TRUE(rig.scene.track());
    EXPECT_EQ(rig.scene.track()->stationS().size(), 1u);
    EXPECT_EQ(rig.scene.track()->laneCount(), 2);
    // The badge of station 1 reads "1".
    const SceneSprite *badge = sprite(rig.scene.frame(1), RaceScene::badgeLabels, 0);
    ASSERT_TRUE(badge);
    // The texture name is a prefix, a bar and then the text shown.
    EXPECT_EQ(badge->texture.name, "13|1");
}

TEST(RaceScene, MoveAnswersTheDrivingTime)
{
    SceneRig rig(4, 5);
    const RaceTrack &track = *rig.scene.track();
    struct Case {
        const char *what;
        std::string id;
        int progress;
        double expected;
        double s; // where the car is afterwards
    };
    const double rest0 = track.restS(0), rest1 = track.restS(1), rest3 = track.restS(3);
    // Driving time is distance over 170 points a second plus 0.15 s, so 340 points take 2.15 s. A
    // car with nowhere to go answers 0.4 and an unknown one 0.3. No frame has run yet, so the cars
    // still stand at the start: move only sets the target.
    const Case cases[] = {
        {"to the first station", "anna", 1, (rest1 - rest0) / 170 + 0.15, rest0},
        {"three stations on", "murat", 3, (rest3 - rest0) / 170 + 0.15, rest0},
        {"where it is", "me", 0, 0.4, rest0},
        {"unknown racer", "nobody", 2, 0.3, 0},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(rig.scene.move(c.id, c.progress), c.expected, 1e-9) << c.what;
        if (const auto car = rig.scene.car(c.id)) {
            EXPECT_NEAR(car->s, c.s, 1e-9) << c.what;
        }
    }
    // Back to a lower progress: the car jumps there at once.
    rig.scene.place("anna", 4);
    EXPECT_NEAR(rig.scene.move("anna", 2), 0.4, 1e-9);
    EXPECT_NEAR(rig.scene.car("anna")->s, track.restS(2), 1e-9);
    // Before the first presentation only the progress is kept: drawn by the build.
    SceneRig early(3, 5, false);
    // Before presentation there is no car to drive, so the answer is the same 0.3 as for an
    // unknown racer, and the car later appears at its new place without driving.
    EXPECT_NEAR(early.scene.move("anna", 2), 0.3, 1e-9);
    early.scene.present();
    EXPECT_NEAR(early.scene.car("anna")->s, early.scene.track()->restS(2), 1e-9);
}

TEST(RaceScene, CarsDriveAtSpeedWithACappedStepAndSlowDownAtTheEnd)
{
    SceneRig rig(2, 5);
    const RaceTrack &track = *rig.scene.track();
    const double start = track.restS(0);
    rig.scene.move("me", 1);
    rig.scene.frame(10);
    EXPECT_EQ(rig.scene.car("me")->s, start) << "the first frame moves nothing";
    rig.scene.frame(10.02);
    EXPECT_NEAR(rig.scene.car("me")->s, start + 0.02 * 170, 1e-6);
    rig.scene.frame(12); // a pause: only 0.05 s worth of driving
    // 1.98 s have passed, but a step counts for at most 0.05 s, so the car doesn't leap after a
    // pause: 0.02 + 0.05 = 0.07 s of driving, or 11.9 points.
    EXPECT_NEAR(rig.scene.car("me")->s, start + 0.07 * 170, 1e-6);

    // Close to the target the speed is r / 30 of full, never below 0.3 of it.
    const double target = track.restS(1);
    double t = 12;
    // The three distances cover both sides of the floor. Just below 12 points the car runs at
    // about 0.4 of full speed; just below 4 it would be 0.13, so the floor of 0.3 applies and a
    // step of 0.01 s covers 0.51 points. The step is also cut to the distance left, so the car
    // can't overshoot.
    for (const double below : {25.0, 12.0, 4.0}) {
        while (target - rig.scene.car("me")->s >= below)
            rig.scene.frame(t += 0.01);
        const double r = target - rig.scene.car("me")->s;
        const double at = rig.scene.car("me")->s;
        rig.scene.frame(t += 0.01);
        EXPECT_NEAR(rig.scene.car("me")->s - at, std::min(0.01 * std::max(r / 30, 0.3) * 170, r), 1e-6) << below;
    }
    // It arrives exactly and stays.
    for (int i = 0; i < 400; ++i)
        rig.scene.frame(t += 0.02);
    EXPECT_NEAR(rig.scene.car("me")->s, target, 0.5);
}

TEST(RaceScene, CameraStaysInsideTheWorldAndOverviewShowsItAll)
{
    SceneRig rig(4, 10);
    const double w = rig.scene.track()->worldSize().width, h = rig.scene.track()->worldSize().height;
    rig.run(1, 2);
    // Inside the world where it is larger than the view, else in its middle.
    const auto clamped = [](double v, double half, double extent) {
        return extent > 2 * half ? std::clamp(v, half, extent - half) : extent / 2;
    };
    const ScenePoint cam = rig.scene.cameraPosition();
    EXPECT_DOUBLE_EQ(rig.scene.cameraScale(), 1);
    // Clamping the position must change nothing, which proves it was already inside. The halves
    // 195 and 260 belong to a view of 390 x 520.
    EXPECT_EQ(cam.x, clamped(cam.x, 195, w));
    EXPECT_EQ(cam.y, clamped(cam.y, 260, h));
    // The own car starts at the bottom left: the camera is held at the world's left edge.
    EXPECT_NEAR(cam.x, 195, 1e-9);
    // Far from the clamp it closes 8 % of the way to the focus point per frame.
    rig.scene.resize(100, 100);
    rig.scene.place("me", 5);
    const ScenePoint before = rig.scene.cameraPosition();
    rig.scene.frame(2.1);
    const ScenePoint focus = rig.scene.focusPoint();
    EXPECT_NEAR(rig.scene.cameraPosition().x, clamped(before.x + 0.08 * (focus.x - before.x), 50, w), 1e-9);
    EXPECT_NEAR(rig.scene.cameraPosition().y, clamped(before.y + 0.08 * (focus.y - before.y), 50, h), 1e-9);
    rig.scene.resize(390, 520);

    rig.scene.showOverview(3);
    EXPECT_NEAR(rig.scene.overviewUntil(), 2.1 + 3, 1e-9);
    // The tighter of the two directions decides, with 6 % to spare: a world twice as wide as the
    // view gives 2.12. The scale doesn't go below 1, and the zoom handed to the renderer is its
    // reciprocal.
    const double scale = std::max({w / 390, h / 520}) * 1.06;
    rig.run(2.11, 2.7);
    EXPECT_NEAR(rig.scene.cameraScale(), std::max(scale, 1.0), 1e-9);
    EXPECT_NEAR(rig.scene.cameraPosition().x, w / 2, 1e-9);
    EXPECT_NEAR(rig.scene.cameraPosition().y, h / 2, 1e-9);
    EXPECT_NEAR(rig.scene.lastFrame().camera.zoom, 1 / std::max(scale, 1.0), 1e-9);
    // The overview ends at 2.1 + 3 = 5.1 s, so this run stops shortly before and the next one
    // covers the way back.
    rig.run(2.7, 5.0);
    EXPECT_GT(rig.scene.cameraScale(), 1) << "held while the overview lasts";
    rig.run(5.1, 5.7);
    EXPECT_DOUBLE_EQ(rig.scene.cameraScale(), 1) << "back to the own car in 0.45 s";

    // A view wider than the world sees the world's middle.
    rig.scene.resize(2000, 4000);
    EXPECT_NEAR(rig.scene.cameraPosition().x, w / 2, 1e-9);
    EXPECT_NEAR(rig.scene.cameraPosition().y, h / 2, 1e-9);

    SceneRig early(2, 5, false);
    // Without a presented scene the request is dropped, not kept for later.
    early.scene.showOverview(3);
    EXPECT_EQ(early.scene.overviewUntil(), 0);
    EXPECT_FALSE(early.scene.cameraBusy());
}

TEST(RaceScene, TagsShowMistakesAndAbsence)
{
    SceneRig rig(3, 5);
    rig.scene.setAwayWord("weg");
    struct Case {
        std::optional<int> marks;
        bool absent;
        const char *tag;
        double alpha;
    };
    // Zero marks look like none. Marks come before the away word, and the away word also fades the
    // car to 0.35.
    const Case cases[] = {
        {std::nullopt, false, "Nanna", 1},
        {0, false, "Nanna", 1},
        {2, false, "Nanna \u27152", 1},
        {std::nullopt, true, "Nanna \u00B7 weg", 0.35},
        {2, true, "Nanna \u27152 \u00B7 weg", 0.35},
    };
    for (const Case &c : cases) {
        rig.scene.setMarks("anna", c.marks);
        rig.scene.setAbsent("anna", c.absent);
        const auto car = rig.scene.car("anna");
        EXPECT_EQ(car->tag, c.tag);
        EXPECT_DOUBLE_EQ(car->alpha, c.alpha) << c.tag;
        EXPECT_DOUBLE_EQ(car->tagWidth, 0.6 * 9 * std::string(c.tag).size() + 12);
        const SceneSprite *tag = sprite(rig.scene.frame(1), RaceScene::tags, 2);
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->texture.name, std::string("0|") + c.tag);
    }
    // A rebuilt car is drawn at the normal alpha even while away; its tag still says so.
    rig.scene.rebuild();
    EXPECT_DOUBLE_EQ(rig.scene.car("anna")->alpha, 1);
    EXPECT_EQ(rig.scene.car("anna")->tag, "Nanna \u27152 \u00B7 weg");
    // The ghost is half transparent, its tag at 0.6; the own tag is the accent one.
    const SceneFrame &frame = rig.scene.frame(2);
    // A car is made of three sprites, so the ghost, second in the list, starts at member 3, while
    // tags have one sprite per racer.
    EXPECT_FLOAT_EQ(sprite(frame, RaceScene::cars, 3)->alpha, 0.5f);
    EXPECT_FLOAT_EQ(sprite(frame, RaceScene::tags, 1)->alpha, 0.6f);
    EXPECT_EQ(sprite(frame, RaceScene::tags, 0)->texture.name, "1|Nme");
    // Tags trail their car by half their width + 18 points and stay upright.
    const auto me = rig.scene.car("me");
    const SceneSprite *tag = sprite(frame, RaceScene::tags, 0);
    // For "Nme" the tag is 28.2 wide, so it sits 14.1 + 18 = 32.1 points behind the car, measured
    // against its heading.
    const double d = me->tagWidth / 2 + 18;
    EXPECT_NEAR(tag->x, me->position.x - d * std::cos(me->heading), 1e-9);
    EXPECT_NEAR(tag->y, me->position.y - d * std::sin(me->heading), 1e-9);
    EXPECT_EQ(tag->rotation, 0);
}

// Behind the start line a trailing tag would stand off the map's left edge: it leads instead,
// wherever the cars stand, and no tag ever leaves the map.
TEST(RaceScene, NameTagsStayWholeOnTheMap)
{
    FixedArt art;
    RaceScene scene{art, 7};
    std::vector<Player> players;
    for (int i = 0; i < 6; ++i)
        players.push_back({"r" + std::to_string(i), "Racer " + std::to_string(i + 1), "blue", i == 0, false, i});
    scene.setRacers(players, stations(5));
    scene.present();
    ASSERT_TRUE(scene.track());
    const double worldW = scene.track()->worldSize().width, worldH = scene.track()->worldSize().height;
    // At the start, in the middle, and with a progress above the five stations there are.
    for (const int progress : {0, 3, 6}) {
        for (const Player &p : players)
            scene.place(p.id, progress);
        const SceneFrame &frame = scene.frame(1 + progress);
        const std::vector<SceneSprite> tags = group(frame, RaceScene::tags);
        ASSERT_EQ(tags.size(), players.size());
        for (const SceneSprite &tag : tags) {
            SCOPED_TRACE(tag.texture.name + " after station " + std::to_string(progress));
            // A sprite's position is its centre, so half the size is taken off on each side.
            EXPECT_GE(tag.x - tag.width / 2, 0);
            EXPECT_LE(tag.x + tag.width / 2, worldW);
            EXPECT_GE(tag.y - tag.height / 2, 0);
            EXPECT_LE(tag.y + tag.height / 2, worldH);
        }
    }
}

TEST(RaceScene, HighlightColoursOneStationAndSurvivesARebuild)
{
    SceneRig rig(3, 5);
    // Takes a station number counted from 1, so station 2 is member 1 below.
    rig.scene.highlight(2);
    rig.scene.setRacers(racers(4), stations(5)); // rebuilds
    EXPECT_EQ(rig.scene.highlighted(), 2);
    // This frame starts the pulse, so the times below count from second 1: 1.3 is 0.3 s in, and
    // 1.6 is the widest point.
    rig.scene.frame(1);
    const SceneFrame &frame = rig.scene.frame(1.3); // 0.3 s into the pulse
    for (std::uint32_t k = 0; k < 5; ++k) {
        const bool lit = k == 1;
        const SceneRgb fill = lit ? racePalette::accent : racePalette::white;
        EXPECT_EQ(sprite(frame, RaceScene::stripes, k)->colour, fill) << k;
        // Each badge has two sprites: the rim at 2k, which keeps its colour, and the face at 2k +
        // 1, which changes with the highlight.
        EXPECT_EQ(sprite(frame, RaceScene::badges, 2 * k + 1)->colour, fill) << k;
        EXPECT_EQ(sprite(frame, RaceScene::badges, 2 * k)->colour, racePalette::accent) << "the rim";
        EXPECT_EQ(sprite(frame, RaceScene::badgeLabels, k)->colour, lit ? racePalette::white : racePalette::accent);
        EXPECT_NEAR(sprite(frame, RaceScene::stripes, k)->width, lit ? 4 * 1.4 : 4, 1e-9) << "half way to 1.8";
    }
    EXPECT_NEAR(sprite(rig.scene.frame(1.6), RaceScene::stripes, 1)->width, 4 * 1.8, 1e-9) << "widest at 0.6 s";
    EXPECT_NEAR(sprite(rig.scene.frame(2.2), RaceScene::stripes, 1)->width, 4, 1e-9) << "back after 1.2 s";
    rig.scene.highlight(std::nullopt);
    const SceneFrame &cleared = rig.scene.frame(2.3);
    for (std::uint32_t k = 0; k < 5; ++k) {
        EXPECT_EQ(sprite(cleared, RaceScene::stripes, k)->colour, racePalette::white);
        EXPECT_EQ(sprite(cleared, RaceScene::stripes, k)->width, 4);
        EXPECT_EQ(sprite(cleared, RaceScene::badges, 2 * k + 1)->colour, racePalette::white);
    }
}

TEST(RaceScene, BadgesSitBelowTheFirstRowAndAboveTheOthers)
{
    SceneRig rig(2, 12);
    const RaceTrack &track = *rig.scene.track();
    const SceneFrame &frame = rig.scene.frame(1);
    int below = 0, above = 0;
    for (std::size_t i = 0; i < track.stationS().size(); ++i) {
        const RaceTrack::Pose lane0 = track.pose(track.stationS()[i], 0);
        // Takes the lane's sideways offset out again to get the middle of the road. The cosine
        // turns its sign on rows driven the other way, where lane 0 lies on the opposite side.
        const double cy = lane0.point.y - track.laneOffset(0) * std::cos(lane0.heading);
        const SceneSprite *badge = sprite(frame, RaceScene::badges, std::uint32_t(2 * i));
        const bool firstRow = std::abs(cy - track.rowYs()[0]) < 1;
        // y grows upwards, so minus puts the badge below the road, 16 points beyond its edge.
        EXPECT_NEAR(badge->y, cy + (firstRow ? -1 : 1) * (track.roadWidth() / 2 + 16), 1e-9) << i;
        (firstRow ? below : above)++;
    }
    // Makes sure the track had stations of both kinds, or half of the rule would go untested.
    EXPECT_GT(below, 0);
    EXPECT_GT(above, 0);
}

TEST(RaceScene, EffectsRiseOverTheCarAndGo)
{
    SceneRig rig(3, 5);
    rig.scene.cross("nobody");
    rig.scene.emoji("nobody", "x");
    // Effects for an unknown racer are dropped without an error.
    EXPECT_EQ(rig.scene.effectCount(), 0);

    rig.scene.frame(1);
    const auto anna = rig.scene.car("anna");
    rig.scene.cross("anna");
    rig.scene.emoji("anna", "\U0001F4EF");
    // An effect's age counts from the first frame that draws it, here 1.1 and not 1.0, which is
    // why the cross is still at its starting scale. The later times build on this: the emoji ends
    // at 1.1 + 2.33 = 3.43, before the frame at 3.5.
    const SceneFrame &first = rig.scene.frame(1.1);
    const auto fx = group(first, RaceScene::effects);
    ASSERT_EQ(fx.size(), 2u);
    EXPECT_NEAR(fx[0].y, anna->position.y + 22, 1e-9);
    // The fixed art measures 3 bytes for the cross, so it is 46.8 wide at full size and 9.36 here.
    EXPECT_NEAR(fx[0].width, 0.6 * 26 * 3 * 0.2, 1e-9) << "starts at scale 0.2";
    EXPECT_EQ(fx[0].colour, racePalette::cross);
    EXPECT_EQ(fx[1].texture.kind, int(RaceTextureKind::emoji));
    EXPECT_NEAR(fx[1].y, anna->position.y + 20, 1e-9);
    const auto settled = group(rig.scene.frame(1.5), RaceScene::effects);
    EXPECT_NEAR(settled[0].width, 0.6 * 26 * 3, 1e-9);
    // It has risen 6 points in 0.4 s, from 20 to 26 above the car.
    EXPECT_NEAR(settled[1].y, anna->position.y + 26, 1e-9);
    rig.scene.frame(3.5);
    EXPECT_EQ(rig.scene.effectCount(), 1) << "the emoji is gone after 2.33 s";
    rig.scene.frame(3.8);
    EXPECT_EQ(rig.scene.effectCount(), 0);
}

TEST(RaceScene, ConfettiFallsFromTheTopOfTheViewForFiveSeconds)
{
    SceneRig rig(2, 5);
    rig.scene.frame(1);
    rig.scene.confetti();
    EXPECT_EQ(rig.scene.confettiCount(), 5);
    rig.run(1.02, 2.5);
    const SceneFrame &frame = rig.scene.lastFrame();
    std::vector<SceneSprite> bits;
    std::copy_if(frame.sprites.begin(), frame.sprites.end(), std::back_inserter(bits),
                 [](const SceneSprite &s) { return (s.id >> 32) >= RaceScene::firstConfetti; });
    ASSERT_GT(bits.size(), 100u);
    const ScenePoint cam = rig.scene.cameraPosition();
    for (const SceneSprite &s : bits) {
        EXPECT_EQ(s.z, 300);
        // The view's top edge is 260 above the camera; the rest leaves room for pieces born just
        // over it.
        EXPECT_LE(s.y, cam.y + 260 + 12 + 1);
        // Born across the view's width, drifting sideways a little.
        EXPECT_LE(std::abs(s.x - cam.x), 195 + 60);
    }
    EXPECT_EQ(frame.sprites.back().z, 300) << "drawn over everything";
    // Five seconds after the start at 1 s is 6 s; coarser steps are enough, since only the end is
    // checked.
    rig.run(2.5, 6.1, 0.05);
    EXPECT_EQ(rig.scene.confettiCount(), 0);
}

TEST(RaceScene, DrawsTheTrackOnceAndInLayers)
{
    SceneRig rig(6, 10);
    // Taken after the build, where labels are measured, so a rise during the run would come from
    // drawing frames.
    const int measuredAtBuild = rig.art.measured;
    rig.run(1, 1.5);
    EXPECT_EQ(rig.art.measured, measuredAtBuild) << "no text is measured per frame";
    const SceneFrame &frame = rig.scene.lastFrame();
    // Sprites are drawn in list order, so the list must be sorted by z for layers to cover each
    // other properly.
    EXPECT_TRUE(std::is_sorted(frame.sprites.begin(), frame.sprites.end(),
                               [](const SceneSprite &a, const SceneSprite &b) { return a.z < b.z; }));
    // Kerbs alternate red and white, 10 x 5, on every turn.
    const auto road = group(frame, RaceScene::road);
    // Counts the red kerbs by size and colour, since kerbs share the road's group with its other
    // sprites.
    const auto kerbs = std::count_if(road.begin(), road.end(), [](const SceneSprite &s) {
        return s.width == 10 && s.height == 5 && s.colour == racePalette::kerb;
    });
    EXPECT_GT(kerbs, 10);
    // Six cars of three parts, the ring at the own car under them.
    EXPECT_EQ(group(frame, RaceScene::cars).size(), 18u);
    const SceneSprite *ring = sprite(frame, RaceScene::ring, 0);
    ASSERT_TRUE(ring);
    EXPECT_NEAR(ring->x, rig.scene.car("me")->position.x, 1e-9);
    EXPECT_LT(ring->z, sprite(frame, RaceScene::cars, 0)->z);
    // Member 0 is the own car's first part and member 3 that of the next car.
    EXPECT_EQ(sprite(frame, RaceScene::cars, 0)->z, 12) << "the own car over the others";
    EXPECT_EQ(sprite(frame, RaceScene::cars, 3)->z, 11);
}

} // namespace
} // namespace quendal
