/*
 * Feeds hand-built frames to the renderer and inspects the scene graph nodes it leaves behind,
 * with no window or graphics device. One rig keeps the same root and renderer across syncs, so a
 * test can compare the nodes of one frame with those of the next. Texture lookups are only
 * counted, and binding returns one fixed source rectangle for every sprite.
 */
#include <gtest/gtest.h>

#include <QSGClipNode>
#include <QSGTransformNode>

#include "app/scene/SceneFrameRenderer.h"
#include "app/scene/TintSprite.h"

using namespace quendal;

namespace {

SceneSprite sprite(std::uint64_t id, double z, std::string texture = "a")
{
    SceneSprite s;
    s.id = id;
    s.texture = {0, std::move(texture)};
    s.x = 50;
    s.y = 30;
    s.width = 20;
    s.height = 10;
    s.z = z;
    return s;
}

// Sprites under a plain node; textures are counted, not uploaded.
struct Rig {
    QSGNode root;
    int resolved = 0;
    SceneFrameRenderer renderer{[this](const SceneTextureRef &) {
        ++resolved;
        return SceneTexture{};
    }};
    // The middle half of a texture in each direction, so horizontal texture coordinates run from
    // 0.25 to 0.75 and a mirrored sprite is easy to tell apart.
    const SceneRenderRoot::Bound bound{nullptr, QRectF(0.25, 0.25, 0.5, 0.5)};

    // The default camera looks at the centre of the 200 by 100 frame at zoom 1. Call this before
    // camera() or children(): until the first sync the root has no child, and children() would
    // follow a null pointer.
    void sync(std::vector<SceneSprite> sprites, SceneCamera camera = {100, 50, 1})
    {
        SceneFrame f{200, 100, camera, std::move(sprites)};
        renderer.sync(root, 1, f, [this](const SceneTexture &) { return bound; });
    }
    QSGNode *camera() const { return root.firstChild(); }
    std::vector<QSGNode *> children() const
    {
        std::vector<QSGNode *> out;
        for (QSGNode *n = camera()->firstChild(); n; n = n->nextSibling())
            out.push_back(n);
        return out;
    }
};

} // namespace

TEST(SceneFrameRenderer, KeepsOneNodePerIdInFrameOrderAndDropsTheRest)
{
    Rig rig;
    rig.sync({sprite(1, -5), sprite(2, 0), sprite(3, 5)});
    ASSERT_EQ(rig.children().size(), 3u);
    const auto first = rig.children();
    EXPECT_EQ(rig.resolved, 3);

    // Sprite 2 is left out, 3 moves to the front of the list and 4 is new. Three lookups from the
    // first frame plus one for "b" make 4.
    rig.sync({sprite(3, -9), sprite(1, 0), sprite(4, 1, "b")});
    const auto second = rig.children();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], first[2]) << "sprite 3 kept its node and moved to the back";
    EXPECT_EQ(second[1], first[0]);
    EXPECT_EQ(rig.renderer.nodeCount(), 3);
    EXPECT_EQ(rig.resolved, 4) << "only the new sprite's texture is looked up";

    SceneSprite renamed = sprite(3, -9, "c");
    rig.sync({renamed});
    EXPECT_EQ(rig.resolved, 5) << "a new texture name is looked up";
    EXPECT_EQ(rig.renderer.nodeCount(), 1);
}

TEST(SceneFrameRenderer, TurnsSceneCoordinatesIntoTheWindowsAndMirrorsBySource)
{
    Rig rig;
    SceneSprite s = sprite(1, 0);
    s.anchorX = 0;
    s.anchorY = 0; // bottom-left corner at (50, 30) in the scene, y up
    s.mirrored = true;
    rig.sync({s}, {100, 50, 2});
    auto *node = static_cast<TintSprite *>(rig.children().at(0));
    const QSGGeometry::TexturedPoint2D *v = node->geometry()->vertexDataAsTexturedPoint2D();
    EXPECT_FLOAT_EQ(v[1].x, 50); // bottom-left corner, y down: 100 − 30
    EXPECT_FLOAT_EQ(v[1].y, 70);
    EXPECT_FLOAT_EQ(v[0].y, 60); // the top edge is 10 higher
    EXPECT_LT(node->source().width(), 0) << "mirrored";
    // Mirroring starts at the source's right edge, 0.25 + 0.5 = 0.75, and runs leftwards.
    EXPECT_FLOAT_EQ(v[0].tx, 0.75f);

    // The camera centres its point and zooms about the window's centre.
    const QMatrix4x4 m = static_cast<QSGTransformNode *>(rig.camera())->matrix();
    // At zoom 2 a point 10 right of the camera's lands 20 right of the window's centre, 100 + 20 =
    // 120. The vertices above are unaffected by the zoom, which lives in this matrix alone.
    EXPECT_EQ(m.map(QPointF(100, 50)), QPointF(100, 50));
    EXPECT_EQ(m.map(QPointF(110, 50)), QPointF(120, 50));

    s.mirrored = false;
    rig.sync({s});
    EXPECT_GT(static_cast<TintSprite *>(rig.children().at(0))->source().width(), 0);
}

TEST(SceneFrameRenderer, AClippedSpriteSitsUnderAClipNodeWhileItHasAPolygon)
{
    Rig rig;
    SceneSprite s = sprite(1, 0);
    // The polygon is in scene coordinates with y up: heights 0 to 10 become 90 to 100 in a frame
    // 100 high, hence the rectangle at y 90.
    s.clip = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    rig.sync({s, sprite(2, 1)});
    auto *clip = dynamic_cast<QSGClipNode *>(rig.children().at(0));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->geometry()->vertexCount(), 6) << "two triangles";
    EXPECT_EQ(clip->clipRect(), QRectF(0, 90, 10, 10));
    EXPECT_NE(dynamic_cast<TintSprite *>(clip->firstChild()), nullptr);

    // Without a polygon the sprite must hang directly under the camera again, with no empty clip
    // node left beside it; the count of 2 checks that.
    s.clip.clear();
    rig.sync({s, sprite(2, 1)});
    EXPECT_NE(dynamic_cast<TintSprite *>(rig.children().at(0)), nullptr);
    EXPECT_EQ(rig.children().size(), 2u);
}

TEST(SceneFrameRenderer, AdditiveSpritesGetAnAdditiveMaterialAndTheTintIsPassedOn)
{
    Rig rig;
    SceneSprite s = sprite(1, 0);
    s.blend = SceneBlend::additive;
    s.light = {0.5f, 0.6f, 0.7f};
    s.colour = {1, 0, 0};
    // The blend amount comes out as the fourth component of the material's colour.
    s.colourBlend = 1;
    s.alpha = 0.4f;
    rig.sync({s});
    auto *node = static_cast<TintSprite *>(rig.children().at(0));
    EXPECT_EQ(node->material().blend(), TintMaterial::Blend::additive);
    EXPECT_EQ(node->lightValue(), (TintSprite::Vec4{0.5f, 0.6f, 0.7f, 1}));
    EXPECT_EQ(node->material().colour, (TintSprite::Vec4{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(node->material().alpha, 0.4f);
    // The id stays the same, so this checks that an existing sprite can change its blend mode
    // between frames.
    s.blend = SceneBlend::normal;
    rig.sync({s});
    EXPECT_EQ(static_cast<TintSprite *>(rig.children().at(0))->material().blend(), TintMaterial::Blend::normal);
}
