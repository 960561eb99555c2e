#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "QuendalPaths.h"
#include "app/foundation/time/AppTime.h"
#include "app/road/scene/RoadArt.h"
#include "app/road/scene/RoadScene.h"
#include "app/scene/SpriteSceneItem.h"
#include "support/ScenePixels.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using quendal::test::VirtualSeconds;
using namespace quendal::test;
using G = RoadFrameModel::Group;

namespace {

const SceneSprite *find(const SceneFrame &frame, G group, std::uint32_t member = 0)
{
    for (const SceneSprite &s : frame.sprites)
        if (s.id == sceneSpriteId(group, member))
            return &s;
    return nullptr;
}

// The texel of `sprite`'s texture under scene point (x, y) (no rotation; not mirrored).
QColor texel(RoadScene &scene, const SceneSprite &sprite, double u, double v)
{
    const SceneTexture t = scene.texture(sprite.texture);
    const QRect &r = t.source;
    return t.image->pixelColor(r.x() + std::clamp(int(u * r.width()), 0, r.width() - 1),
                               r.y() + std::clamp(int(v * r.height()), 0, r.height() - 1));
}

RoadSceneState road(double now)
{
    RoadSceneState s;
    s.phase = RoadPhase::armed;
    s.words = {"Haus", "Baum", "Hund", "Katze"};
    s.gateCount = 4;
    s.index = 1;
    s.restPosition = 1;
    s.arrivedAt = now - 5;
    return s;
}

class RoadScenePixels : public ScenePixelsFixture {
protected:
    void SetUp() override
    {
        QUENDAL_SKIP_WITHOUT_SCENE_PIXELS();
        scene = std::make_unique<RoadScene>(QSizeF(390, 600), RoadArt::shared(), LearnLanguage::de, 1);
        show(QSize(390, 600), scene.get());
    }
    void TearDown() override
    {
        ScenePixelsFixture::TearDown();
        scene.reset();
    }
    double now() const { return AppTime::clock().now().referenceSeconds(); }
    const SceneFrame &frame() const { return scene->model().lastFrame(); }
    QImage grab(const char *name) { return grabScene(*window, QStringLiteral("road"), name); }
    // A sky point of the window's upper part that no cloud, bird or sun glow covers (the rays are
    // too faint to count), and the sky picture's colour there.
    std::pair<QPoint, QColor> openSky()
    {
        const SceneFrame &f = frame();
        for (int y = 8; y < 120; y += 8)
        for (int x = 2; x < 390; x += 6) {
            const QPointF at = windowToScene(f, QPointF(x, y));
            bool covered = false;
            for (const SceneSprite &s : f.sprites) {
                const auto g = G(s.id >> 32);
                if (g == G::clouds || g == G::birds || g == G::sunGlow)
                    covered = covered || (std::abs(at.x() - s.x) < s.width / 2 + 2 && std::abs(at.y() - s.y) < s.height / 2 + 2);
            }
            if (covered)
                continue;
            const SceneSprite &sky = *find(f, G::sky);
            const double u = (at.x() - (sky.x - sky.width / 2)) / sky.width;
            const double v = 1 - (at.y() - sky.y) / sky.height;
            return {QPoint(x, y), texel(*scene, sky, u, v)};
        }
        return {QPoint(-1, -1), QColor()};
    }
    // Whether the window shows the current gate's barrier half its length from its pivot, turned
    // up by `degrees`: the pixel there has the colour of the arm's middle (red or white stripe).
    bool onArm(const QImage &image, double degrees)
    {
        const SceneSprite &barrier = *find(frame(), G::gateBarriers, 1);
        const double reach = (0.5 - barrier.anchorX) * barrier.width, angle = degrees * M_PI / 180;
        const QPoint at =
            sceneToWindow(frame(), barrier.x + reach * std::cos(angle), barrier.y + reach * std::sin(angle)).toPoint();
        const QColor shown = image.pixelColor(at);
        for (double u = 0.44; u < 0.56; u += 0.01)
            if (nearColour(shown, texel(*scene, barrier, u, 0.5), 20))
                return true;
        std::cerr << "at " << at.x() << "," << at.y() << ": " << colourText(shown) << "\n";
        return false;
    }

    std::unique_ptr<RoadScene> scene;
};

} // namespace

// Draws a road through a change of zone, a gate opening and the finish on a real graphics API:
// under Xvfb (see tests/CMakeLists.txt, "RoadScenePixels"); skipped where only the software
// renderer runs.
TEST_F(RoadScenePixels, SkyPerZoneBarrierUpAfterTheOpeningAndTheCarGoneAfterTheFinish)
{
    scene->setState(road(now()));
    clock.advance(0.5);
    QImage image = grab("road-fields");
    ASSERT_EQ(window->rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_EQ(image.size(), QSize(390, 600));

    auto [skyAt, skyColour] = openSky();
    ASSERT_GE(skyAt.x(), 0) << "some sky is open";
    EXPECT_TRUE(nearColour(image.pixelColor(skyAt), skyColour, 14))
        << colourText(image.pixelColor(skyAt)) << " vs " << colourText(skyColour);

    // The barrier of the current gate: down before the opening, up after it.
    EXPECT_TRUE(onArm(image, 0)) << "closed";
    EXPECT_FALSE(onArm(image, 80)) << "closed";

    RoadSceneState opened = road(now());
    opened.phase = RoadPhase::passed;
    opened.openedAt = now();
    opened.bursts = {{RoadBurst::Kind::sparkle, now()}};
    scene->setState(opened);
    clock.advance(0.2);
    grab("road-gate-opening");
    clock.advance(0.8);
    image = grab("road-gate-open");
    EXPECT_NEAR(find(frame(), G::gateBarriers, 1)->rotation, 80 * M_PI / 180, 1e-6);
    EXPECT_TRUE(onArm(image, 80)) << "open";
    EXPECT_FALSE(onArm(image, 0)) << "open";

    // Into the night.
    opened.region = 5;
    scene->setState(opened);
    clock.advance(0.5);
    image = grab("road-night");
    std::tie(skyAt, skyColour) = openSky();
    ASSERT_GE(skyAt.x(), 0);
    EXPECT_TRUE(nearColour(image.pixelColor(skyAt), skyColour, 14))
        << colourText(image.pixelColor(skyAt)) << " vs " << colourText(skyColour);
    EXPECT_LT(image.pixelColor(skyAt).lightness(), 110) << "a night sky";

    // The finish: the car drives off and confetti falls.
    const SceneSprite car = *find(frame(), G::car);
    const QPointF body = sceneToWindow(frame(), car.x, car.y + car.height * 0.45);
    const QColor paint = image.pixelColor(body.toPoint());
    RoadSceneState finished = opened;
    finished.phase = RoadPhase::finished;
    finished.index = 4;
    finished.restPosition = 4;
    finished.openedAt.reset();
    finished.bursts.clear();
    finished.finishedAt = now();
    scene->setState(finished);
    clock.advance(0.6);
    grab("road-finish");
    clock.advance(2.4);
    image = grab("road-finished");
    EXPECT_GT(find(frame(), G::car)->x, 390) << "off the right edge";
    EXPECT_FALSE(nearColour(image.pixelColor(body.toPoint()), paint, 20)) << colourText(paint);
}
