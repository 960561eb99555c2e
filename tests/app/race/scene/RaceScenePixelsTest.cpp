#include <gtest/gtest.h>

#include <cmath>

#include <QQuickWindow>
#include <QSGRendererInterface>

#include "app/foundation/time/AppTime.h"
#include "app/race/scene/RaceArt.h"
#include "app/race/scene/RaceTrackScene.h"
#include "app/scene/SpriteSceneItem.h"
#include "core/race/RaceScenePalette.h"
#include "support/ScenePixels.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using namespace quendal::test;

namespace {

namespace pal = racePalette;

std::vector<RaceRacerMeta> sixRacers()
{
    const char *ids[] = {"me", "ghost", "anna", "murat", "sara", "lena"};
    const char *colours[] = {"blue", "orange", "green", "red", "amber", "violet"};
    std::vector<RaceRacerMeta> out;
    for (int i = 0; i < 6; ++i) {
        RaceRacerMeta m;
        m.id = ids[i];
        m.name = i == 0 ? "Ich" : ids[i];
        m.color = colours[i];
        m.isSelf = i == 0;
        m.isGhost = i == 1;
        m.lane = i;
        out.push_back(m);
    }
    return out;
}

class RaceScenePixels : public ScenePixelsFixture {
protected:
    void SetUp() override
    {
        QUENDAL_SKIP_WITHOUT_SCENE_PIXELS();
        scene = std::make_unique<RaceTrackScene>(RaceArt::shared());
        scene->setRacers(sixRacers(), {1, 2, 3, 4, 5, 6, 7, 8});
        show(QSize(390, 520), scene.get());
    }
    void TearDown() override
    {
        ScenePixelsFixture::TearDown();
        scene.reset();
    }
    const SceneFrame &frame() const { return scene->model().lastFrame(); }
    QImage grab(const char *name) { return grabScene(*window, QStringLiteral("race"), name); }
    QPoint at(double x, double y) const { return sceneToWindow(frame(), x, y).toPoint(); }
    // The window's pixel at a point given in a car's own frame (x along its heading).
    QColor onCar(const QImage &image, const std::string &id, double along, double across) const
    {
        const auto car = scene->model().car(id);
        const double c = std::cos(car->heading), s = std::sin(car->heading);
        return image.pixelColor(at(car->position.x + c * along - s * across, car->position.y + s * along + c * across));
    }
    bool inWindow(const QImage &image, const std::string &id) const
    {
        const auto car = scene->model().car(id);
        return image.rect().adjusted(14, 14, -14, -14).contains(at(car->position.x, car->position.y));
    }
    const SceneSprite *sprite(std::uint32_t group, std::uint32_t member) const
    {
        for (const SceneSprite &s : frame().sprites)
            if (s.id == sceneSpriteId(group, member))
                return &s;
        return nullptr;
    }

    std::unique_ptr<RaceTrackScene> scene;
};

} // namespace

// Draws a race of six cars on a real graphics API: under Xvfb (see tests/CMakeLists.txt,
// "RaceScenePixels"); skipped where only the software renderer runs.
TEST_F(RaceScenePixels, SixCarsWithMarksACrossAndConfetti)
{
    for (const RaceRacerMeta &m : sixRacers())
        scene->place(m.id, 0);
    const int goals[] = {2, 1, 2, 1, 1, 2};
    for (int i = 0; i < 6; ++i)
        scene->move(sixRacers()[std::size_t(i)].id, goals[i]);
    scene->setMarks("anna", 2);
    scene->highlight(2);
    clock.advance(4);
    QImage image = grab("race-cars");
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_EQ(image.size(), QSize(390, 520));
    ASSERT_NEAR(scene->model().car("me")->s, scene->model().track()->restS(2), 0.5) << "arrived";

    // Each car's body in its colour, between its windows (the ghost's at half strength over
    // the road), wherever the camera shows it.
    const QColor road = sceneColour(pal::road);
    const auto halfOver = [&](QColor c) {
        return QColor((road.red() + c.red()) / 2, (road.green() + c.green()) / 2, (road.blue() + c.blue()) / 2);
    };
    const struct {
        const char *id;
        QColor colour;
    } cars[] = {{"me", sceneColour(raceColor("blue"))},      {"ghost", halfOver(sceneColour(raceColor("orange")))},
                {"anna", sceneColour(raceColor("green"))},   {"murat", sceneColour(raceColor("red"))},
                {"sara", sceneColour(raceColor("amber"))},   {"lena", sceneColour(raceColor("violet"))}};
    int shownCars = 0;
    for (const auto &c : cars) {
        if (!inWindow(image, c.id))
            continue;
        ++shownCars;
        const QColor shown = onCar(image, c.id, -2.5, 0);
        EXPECT_TRUE(nearColour(shown, c.colour, 14)) << c.id << ": " << colourText(shown);
    }
    EXPECT_GE(shownCars, 3);
    // The windscreen shows white over the paint.
    EXPECT_GT(onCar(image, "me", 4.42, 0).lightness(), onCar(image, "me", -2.5, 0).lightness() + 40);

    // The road surface ahead of the own car, between the road's edge and the first lane divider.
    const double lane0 = scene->model().track()->laneOffset(0);
    const QColor surface = onCar(image, "me", 40, -46 - lane0);
    EXPECT_TRUE(nearColour(surface, road, 6)) << colourText(surface);

    // Anna's tag carries her two marks: a wider pill than her name alone; its fill is white,
    // the own tag's the accent.
    const auto anna = scene->model().car("anna");
    EXPECT_EQ(anna->tag, "anna \u27152");
    const SceneSprite *ownTag = sprite(RaceScene::tags, 0);
    ASSERT_TRUE(ownTag);
    EXPECT_TRUE(nearColour(image.pixelColor(at(ownTag->x - ownTag->width / 2 + 3, ownTag->y)), sceneColour(pal::accent), 16))
        << colourText(image.pixelColor(at(ownTag->x - ownTag->width / 2 + 3, ownTag->y)));

    // Station 2, the own car's next, is highlighted: its badge filled with the accent, the others white.
    const SceneSprite *lit = sprite(RaceScene::badges, 2 * 1 + 1);
    ASSERT_TRUE(image.rect().contains(at(lit->x, lit->y)));
    EXPECT_TRUE(nearColour(image.pixelColor(at(lit->x - 8, lit->y - 5)), sceneColour(pal::accent), 16))
        << colourText(image.pixelColor(at(lit->x - 8, lit->y - 5)));
    int plainShown = 0;
    for (std::uint32_t k : {0u, 2u, 3u}) {
        const SceneSprite *plain = sprite(RaceScene::badges, 2 * k + 1);
        if (!image.rect().contains(at(plain->x - 8, plain->y - 5)))
            continue;
        ++plainShown;
        EXPECT_TRUE(nearColour(image.pixelColor(at(plain->x - 8, plain->y - 5)), Qt::white, 16))
            << k << ": " << colourText(image.pixelColor(at(plain->x - 8, plain->y - 5)));
    }
    EXPECT_GE(plainShown, 1);

    // A cross over Anna's car, in the cross colour where its strokes meet.
    scene->cross("anna");
    clock.advance(0.5);
    image = grab("race-cross");
    const SceneSprite *cross = sprite(RaceScene::effects, 0);
    ASSERT_TRUE(cross);
    int red = 0;
    for (double x = cross->x - cross->width / 2; x < cross->x + cross->width / 2; x += 0.5)
        for (double y = cross->y - cross->height / 2; y < cross->y + cross->height / 2; y += 0.5)
            red += nearColour(image.pixelColor(at(x, y)), sceneColour(pal::cross), 24) ? 1 : 0;
    EXPECT_GT(red, 40) << "the cross's strokes";

    // Confetti: pieces in their colours over the view.
    scene->confetti();
    clock.advance(1.2);
    image = grab("race-confetti");
    int pieces = 0, shownInColour = 0;
    for (const SceneSprite &s : frame().sprites) {
        if ((s.id >> 32) < RaceScene::firstConfetti || s.alpha < 0.8 || s.width < 6)
            continue;
        const QPoint p = at(s.x, s.y);
        if (!image.rect().contains(p))
            continue;
        ++pieces;
        shownInColour += nearColour(image.pixelColor(p), sceneColour(s.colour), 60) ? 1 : 0;
    }
    EXPECT_GT(pieces, 30);
    EXPECT_GT(shownInColour, pieces / 2) << shownInColour << " of " << pieces;

    // The overview zooms out to the whole track.
    scene->showOverview(3);
    clock.advance(1);
    grab("race-overview");
    EXPECT_GT(scene->model().cameraScale(), 1);
}
