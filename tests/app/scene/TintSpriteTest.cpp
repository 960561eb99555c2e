#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>

#include "app/scene/SceneRenderRoot.h"
#include "app/scene/SpriteScene.h"
#include "app/scene/SpriteSceneItem.h"
#include "app/scene/TintSprite.h"
#include "support/ScenePixels.h"

using namespace quendal;
using Vec4 = TintSprite::Vec4;

TEST(TintSprite, StartsUntintedAndIgnoresChangesOfAtMostFourThousandths)
{
    TintSprite sprite;
    EXPECT_EQ(sprite.lightValue(), (Vec4{1, 1, 1, 1}));
    EXPECT_EQ(sprite.fogValue(), (Vec4{0, 0, 0, 0}));

    sprite.setTint({0.999f, 1, 1, 0.3f}, {0, 0, 0, 0}, 0); // distance 0.001; the fourth light component is ignored
    EXPECT_EQ(sprite.lightValue(), (Vec4{1, 1, 1, 1}));
    sprite.setTint({0.99f, 1, 1, 0}, {0, 0, 0, 0}, 0);
    EXPECT_EQ(sprite.lightValue(), (Vec4{0.99f, 1, 1, 1}));

    sprite.setTint({0.99f, 1, 1, 0}, {0.2f, 0.3f, 0.4f, 0.9f}, 0.003f); // fog (0.2, 0.3, 0.4, 0.003): far from zero
    EXPECT_EQ(sprite.fogValue(), (Vec4{0.2f, 0.3f, 0.4f, 0.003f}));
    sprite.setTint({0.99f, 1, 1, 0}, {0.2f, 0.3f, 0.4f, 0}, 0.006f); // amount moves by 0.003 only
    EXPECT_EQ(sprite.fogValue(), (Vec4{0.2f, 0.3f, 0.4f, 0.003f}));
    sprite.setTint({0.99f, 1, 1, 0}, {0.2f, 0.3f, 0.4f, 0}, 1);
    EXPECT_EQ(sprite.fogValue(), (Vec4{0.2f, 0.3f, 0.4f, 1}));
}

namespace {

// Three swatches of one orange picture side by side: light (0.5, 1, 0.5) without fog, the same
// light with green fog at amount 0, and blue fog at amount 1.
class SwatchScene final : public SpriteScene {
public:
    SwatchScene()
    {
        QImage orange(8, 8, QImage::Format_RGBA8888_Premultiplied);
        orange.fill(QColor(200, 120, 60));
        picture = SceneTexture::fromImage(orange, 1);
    }
    void resize(QSizeF) override {}
    void update(double) override {}
    void render(SceneRenderRoot &root) override
    {
        if (sprites.empty())
            for (int i = 0; i < 3; ++i) {
                sprites.push_back(new TintSprite);
                root.appendChildNode(sprites.back());
            }
        const SceneRenderRoot::Bound bound = root.bind(picture);
        for (int i = 0; i < 3; ++i) {
            TintSprite *s = sprites[std::size_t(i)];
            s->setTexture(bound.texture, bound.source);
            s->setQuad(QPointF(50 + 100 * i, 50), QSizeF(80, 80));
        }
        sprites[0]->setTint({0.5f, 1, 0.5f, 1}, {0, 0, 0, 0}, 0);
        sprites[1]->setTint({0.5f, 1, 0.5f, 1}, {0, 1, 0, 0}, 0);
        sprites[2]->setTint({0.5f, 1, 0.5f, 1}, {0, 0, 1, 0}, 1);
    }
    SceneTexture picture;
    std::vector<TintSprite *> sprites;
};

} // namespace

// Draws through the tint shader on a real graphics API: under Xvfb (see tests/CMakeLists.txt,
// "TintSpritePixels"); skipped where only the software renderer runs.
TEST(TintSpritePixels, MultipliesByTheLightAndMovesToTheFog)
{
    QUENDAL_SKIP_WITHOUT_SCENE_PIXELS();
    QQuickWindow window;
    window.resize(300, 100);
    window.setColor(Qt::black);
    SwatchScene scene;
    SpriteSceneItem item(window.contentItem());
    item.setSize(QSizeF(300, 100));
    item.setHostedScene(&scene);
    window.show();
    const QImage frame = window.grabWindow();
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
    ASSERT_FALSE(frame.isNull());
    const auto expect = [&](int x, QColor want) {
        const QColor got = frame.pixelColor(x, 50);
        EXPECT_NEAR(got.red(), want.red(), 3) << x;
        EXPECT_NEAR(got.green(), want.green(), 3) << x;
        EXPECT_NEAR(got.blue(), want.blue(), 3) << x;
    };
    expect(50, QColor(100, 120, 30));  // light only
    expect(150, QColor(100, 120, 30)); // fog amount 0: as the light made it
    expect(250, QColor(0, 0, 255));    // fog amount 1: the fog colour
    expect(5, QColor(0, 0, 0));        // the transparent background shows the window
}
