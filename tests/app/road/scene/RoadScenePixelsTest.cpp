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
#include "app/road/scene/SpriteSceneItem.h"
#include "support/VirtualSeconds.h"

using namespace quendal;
using quendal::test::VirtualSeconds;
using G = RoadFrameModel::Group;

namespace {

const SceneSprite *find(const SceneFrame &frame, G group, std::uint32_t member = 0)
{
    for (const SceneSprite &s : frame.sprites)
        if (s.id == sceneSpriteId(group, member))
            return &s;
    return nullptr;
}

// Where a point of the scene lands in the window (the camera's zoom about its centre, y down).
QPointF toWindow(const SceneFrame &f, double x, double y)
{
    return {f.width / 2 + (x - f.camera.x) * f.camera.zoom, f.height / 2 - (y - f.camera.y) * f.camera.zoom};
}
QPointF toScene(const SceneFrame &f, QPointF p)
{
    return {f.camera.x + (p.x() - f.width / 2) / f.camera.zoom, f.camera.y - (p.y() - f.height / 2) / f.camera.zoom};
}

// The texel of `sprite`'s texture under scene point (x, y) (no rotation; not mirrored).
QColor texel(RoadScene &scene, const SceneSprite &sprite, double u, double v)
{
    const SceneTexture t = scene.texture(sprite.texture);
    const QRect &r = t.source;
    return t.image->pixelColor(r.x() + std::clamp(int(u * r.width()), 0, r.width() - 1),
                               r.y() + std::clamp(int(v * r.height()), 0, r.height() - 1));
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string text(QColor c) { return c.name().toStdString(); }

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

class RoadScenePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qgetenv("QT_QUICK_BACKEND") == "software")
            GTEST_SKIP() << "needs a display with OpenGL: run under xvfb-run";
        AppTime::install(clock.time);
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 600);
        scene = std::make_unique<RoadScene>(QSizeF(390, 600), RoadArt::shared());
        item = std::make_unique<SpriteSceneItem>(window->contentItem());
        item->setSize(QSizeF(390, 600));
        item->setHostedScene(scene.get());
        window->show();
    }
    void TearDown() override
    {
        item.reset();
        scene.reset();
        window.reset();
        AppTime::install(nullptr);
    }
    double now() const { return AppTime::clock().now().referenceSeconds(); }
    const SceneFrame &frame() const { return scene->model().lastFrame(); }
    QImage grab(const char *name)
    {
        const QImage image = window->grabWindow();
        QDir().mkpath(QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/road"));
        image.save(QStringLiteral(QUENDAL_TEST_OUTPUT_DIR "/road/") + QLatin1String(name) + QStringLiteral(".png"));
        return image;
    }
    // A sky point of the window's upper part that no cloud, bird or sun glow covers (the rays are
    // too faint to count), and the sky picture's colour there.
    std::pair<QPoint, QColor> openSky()
    {
        const SceneFrame &f = frame();
        for (int y = 8; y < 120; y += 8)
        for (int x = 2; x < 390; x += 6) {
            const QPointF at = toScene(f, QPointF(x, y));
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
            toWindow(frame(), barrier.x + reach * std::cos(angle), barrier.y + reach * std::sin(angle)).toPoint();
        const QColor shown = image.pixelColor(at);
        for (double u = 0.44; u < 0.56; u += 0.01)
            if (near(shown, texel(*scene, barrier, u, 0.5), 20))
                return true;
        std::cerr << "at " << at.x() << "," << at.y() << ": " << text(shown) << "\n";
        return false;
    }

    VirtualSeconds clock;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<RoadScene> scene;
    std::unique_ptr<SpriteSceneItem> item;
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
    EXPECT_TRUE(near(image.pixelColor(skyAt), skyColour, 14))
        << text(image.pixelColor(skyAt)) << " vs " << text(skyColour);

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
    EXPECT_TRUE(near(image.pixelColor(skyAt), skyColour, 14))
        << text(image.pixelColor(skyAt)) << " vs " << text(skyColour);
    EXPECT_LT(image.pixelColor(skyAt).lightness(), 110) << "a night sky";

    // The finish: the car drives off and confetti falls.
    const SceneSprite car = *find(frame(), G::car);
    const QPointF body = toWindow(frame(), car.x, car.y + car.height * 0.45);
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
    EXPECT_FALSE(near(image.pixelColor(body.toPoint()), paint, 20)) << text(paint);
}
