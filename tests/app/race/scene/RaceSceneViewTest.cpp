#include <gtest/gtest.h>

#include "app/race/scene/RaceArt.h"
#include "app/race/scene/RaceSceneView.h"
#include "app/race/scene/RaceTrackScene.h"
#include "app/race/RaceGameRig.h"

using namespace quendal;
using namespace quendal::test;

// The race screen's view shows the track scene of the round it is given, and lets go of it when
// the round ends; a round driving a recording double shows nothing.
TEST(RaceSceneView, HostsTheRoundsSceneWhileTheRoundLives)
{
    RaceGameRig rig;
    auto scene = std::make_shared<RaceTrackScene>(RaceArt::shared());
    auto game = std::make_unique<RaceGame>(articleRace(5), std::nullopt,
                                           raceServices(rig.time.time, scene, rig.audio, rig.env.settings(), rig.errors));
    RaceSceneView view;
    view.setGame(game.get());
    EXPECT_EQ(view.hostedScene(), scene.get());

    // The round drives the drawn scene: its racers, stations and the start overview.
    scene->present();
    game->start();
    EXPECT_EQ(scene->model().players().size(), game->metas().size());
    EXPECT_EQ(scene->model().track()->stationS().size(), 5u);
    scene->update(1);
    EXPECT_TRUE(scene->model().cameraBusy()) << "zooming out to the whole track";

    std::weak_ptr<RaceTrackScene> kept = scene;
    scene.reset();
    game.reset();
    EXPECT_EQ(view.hostedScene(), nullptr);
    EXPECT_TRUE(kept.expired()) << "the view keeps the scene only while it shows it";

    RaceGame &recorded = rig.make(articleRace(5));
    view.setGame(&recorded);
    EXPECT_EQ(view.hostedScene(), nullptr);
    EXPECT_EQ(view.game(), &recorded);
}
