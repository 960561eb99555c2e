/*
 * Keeps a tree of nodes in step with a list of sprites that is given whole for each frame. A sync
 * sets the camera, updates or creates the node of every listed sprite and stamps it with the
 * sync's number, deletes nodes left with an older stamp, and last puts the children in drawing
 * order. Clipping can change which node stands for a sprite, so the order is gathered after each
 * update. Frame coordinates have y upward and nodes y downward, hence the subtracted heights and
 * negated angles.
 */
#include "app/scene/SceneFrameRenderer.h"

#include <QMatrix4x4>
#include <QSGClipNode>
#include <QSGGeometry>
#include <QSGTransformNode>

#include "app/scene/TintSprite.h"

namespace quendal {

namespace {

// The fourth component is a filler: setColour and setTint put their own value there.
TintSprite::Vec4 vec(const SceneRgb &rgb) { return {rgb[0], rgb[1], rgb[2], 1}; }

// A clip node owns its geometry.
class PolygonClip final : public QSGClipNode {
public:
    PolygonClip() : m_geometry(QSGGeometry::defaultAttributes_Point2D(), 0)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        setIsRectangular(false);
    }
    // A convex polygon as a fan of triangles from its first point, y turned downward.
    void setPolygon(const std::vector<ScenePoint> &points, double height)
    {
        // Five points give three triangles and nine vertices. The cast comes before the
        // subtraction so that one point gives -1, raised to 0, and not a huge unsigned number.
        const int triangles = std::max(int(points.size()) - 2, 0);
        m_geometry.allocate(triangles * 3);
        QSGGeometry::Point2D *v = m_geometry.vertexDataAsPoint2D();
        const auto at = [&](std::size_t i) { return QPointF(points[i].x, height - points[i].y); };
        for (int i = 0; i < triangles; ++i) {
            const QPointF a = at(0), b = at(std::size_t(i) + 1), c = at(std::size_t(i) + 2);
            v[3 * i].set(float(a.x()), float(a.y()));
            v[3 * i + 1].set(float(b.x()), float(b.y()));
            v[3 * i + 2].set(float(c.x()), float(c.y()));
        }
        const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto &p, auto &q) { return p.x < q.x; });
        const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto &p, auto &q) { return p.y < q.y; });
        // The highest y becomes the top edge: with height 100 and y from 20 to 50, the rectangle
        // starts at 50 and is 30 high. Without points the iterators must not be read.
        if (!points.empty())
            setClipRect(QRectF(minX->x, height - maxY->y, maxX->x - minX->x, maxY->y - minY->y));
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
};

} // namespace

// The node that hangs under the camera. Deleting it deletes a clipped sprite too, since a node
// deletes its children.
QSGNode *SceneFrameRenderer::Node::top() const
{
    return clip ? static_cast<QSGNode *>(clip) : static_cast<QSGNode *>(sprite);
}

SceneFrameRenderer::SceneFrameRenderer(Resolve resolve) : m_resolve(std::move(resolve)) {}

void SceneFrameRenderer::sync(SceneRenderRoot &root, const SceneFrame &frame)
{
    sync(root, root.serial(), frame, [&root](const SceneTexture &texture) { return root.bind(texture); });
}

void SceneFrameRenderer::sync(QSGNode &parent, quint64 parentSerial, const SceneFrame &frame, const Bind &bind)
{
    // Serials are compared because a new root could reuse an old one's address.
    if (parentSerial != m_parentSerial || !m_camera) {
        // The nodes of an earlier root were deleted with it.
        m_parentSerial = parentSerial;
        m_nodes.clear();
        m_order.clear();
        m_camera = new QSGTransformNode;
        parent.appendChildNode(m_camera);
    }
    const double w = frame.width, h = frame.height;
    // Maps a point p to centre + zoom * (p - camera): at width 400, zoom 2 and camera x 100, x 150
    // lands at 300.
    QMatrix4x4 camera;
    camera.translate(float(w / 2), float(h / 2));
    camera.scale(float(frame.camera.zoom));
    camera.translate(float(-frame.camera.x), float(-(h - frame.camera.y)));
    if (camera != m_camera->matrix())
        m_camera->setMatrix(camera);

    ++m_sync;
    std::vector<QSGNode *> order;
    order.reserve(frame.sprites.size());
    for (const SceneSprite &sprite : frame.sprites) {
        Node &node = m_nodes[sprite.id];
        const bool additive = sprite.blend == SceneBlend::additive;
        if (node.sprite && node.additive != additive) {
            // The blend is the material's for life: a new sprite.
            m_camera->removeChildNode(node.top());
            delete node.top();
            node = Node{};
            m_order.clear(); // its address may come back for another node
        }
        if (!node.sprite) {
            node.sprite = new TintSprite(additive ? TintMaterial::Blend::additive : TintMaterial::Blend::normal);
            node.additive = additive;
        }
        updateNode(node, sprite, h, bind);
        node.seen = m_sync;
        order.push_back(node.top());
    }
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it->second.seen == m_sync) {
            ++it;
            continue;
        }
        if (QSGNode *top = it->second.top(); top->parent())
            top->parent()->removeChildNode(top);
        delete it->second.top();
        it = m_nodes.erase(it);
    }
    // New sprites and new clip nodes have no parent yet; their pointers make the lists differ,
    // which gets them attached here.
    if (order != m_order) {
        // Draw order is child order: rebuild it only when it changed.
        while (QSGNode *child = m_camera->firstChild())
            m_camera->removeChildNode(child);
        for (QSGNode *node : order)
            m_camera->appendChildNode(node);
        m_order = std::move(order);
    }
}

void SceneFrameRenderer::updateNode(Node &node, const SceneSprite &sprite, double height, const Bind &bind)
{
    TintSprite &s = *node.sprite;
    if (!node.textureSet || !(node.texture == sprite.texture)) {
        const SceneTexture texture = sprite.texture.name.empty() ? SceneTexture{} : m_resolve(sprite.texture);
        const SceneRenderRoot::Bound bound = bind(texture);
        node.texture = sprite.texture;
        node.textureSet = true;
        // A null texture has a plain white source; keep it unmirrored.
        s.setTexture(bound.texture, bound.source);
    }
    // A negative width marks a mirrored source. Flipping x 0.25, width 0.5 gives x 0.75, width
    // -0.5, and a second flip restores it. The check follows the bind, so a newly bound source is
    // flipped too if needed.
    const QRectF source = s.source();
    const bool flipped = source.width() < 0;
    if (flipped != sprite.mirrored)
        s.setTexture(s.texture(), QRectF(source.right(), source.top(), -source.width(), source.height()));
    // An anchor at the bottom, 0, becomes 1 in downward y, and turning y over also reverses the
    // sense of rotation.
    s.setQuad(QPointF(sprite.x, height - sprite.y), QSizeF(sprite.width, sprite.height),
              QPointF(sprite.anchorX, 1 - sprite.anchorY), -sprite.rotation);
    s.setColour(vec(sprite.colour), sprite.colourBlend);
    s.setAlpha(sprite.alpha);
    s.setTint(vec(sprite.light), vec(sprite.fog), sprite.fogAmount);
    setClip(node, sprite.clip, height);
}

void SceneFrameRenderer::setClip(Node &node, const std::vector<ScenePoint> &polygon, double height)
{
    if (polygon.empty()) {
        if (node.clip) {
            // The sprite leaves its clip node for the camera (the reorder puts it in place).
            node.clip->removeChildNode(node.sprite);
            if (node.clip->parent())
                node.clip->parent()->removeChildNode(node.clip);
            // Must come after the sprite's removal, or the sprite would be deleted with it.
            delete node.clip;
            node.clip = nullptr;
            node.clipPolygon.clear();
        }
        return;
    }
    if (!node.clip) {
        // A node can have one parent, so the sprite leaves the camera before it joins the clip
        // node.
        if (node.sprite->parent())
            node.sprite->parent()->removeChildNode(node.sprite);
        node.clip = new PolygonClip;
        node.clip->appendChildNode(node.sprite);
    }
    if (polygon != node.clipPolygon) {
        static_cast<PolygonClip *>(node.clip)->setPolygon(polygon, height);
        node.clipPolygon = polygon;
    }
}

} // namespace quendal
