#pragma once
// Turns the frames of a sprite scene's frame model (SceneFrame) into scene-graph nodes: one
// TintSprite per sprite id, kept while the id comes back, under one transform node that is the
// camera; a sprite with a clip polygon sits under a clip node. Textures are resolved and bound
// only when a sprite's texture name changes; the tint is filtered by TintSprite. Knows nothing
// of any one scene. Render thread, the user-interface thread blocked (SpriteScene::render).
#include <functional>
#include <unordered_map>
#include <vector>

#include <QSGNode>

#include "app/scene/SceneRenderRoot.h"
#include "app/scene/SceneTexture.h"
#include "core/scene/SceneSprite.h"

class QSGClipNode;
class QSGTransformNode;

namespace quendal {

class TintSprite;

class SceneFrameRenderer {
public:
    using Resolve = std::function<SceneTexture(const SceneTextureRef &)>;
    using Bind = std::function<SceneRenderRoot::Bound(const SceneTexture &)>;

    explicit SceneFrameRenderer(Resolve resolve);

    // Brings the nodes under `root` up to `frame`. A root other than the last one starts afresh
    // (the old nodes went with the old root).
    void sync(SceneRenderRoot &root, const SceneFrame &frame);
    // The same under any parent, with `bind` for the textures (benchmarks, tests).
    void sync(QSGNode &parent, quint64 parentSerial, const SceneFrame &frame, const Bind &bind);

    // Nodes alive after the last sync.
    int nodeCount() const { return int(m_nodes.size()); }

private:
    struct Node {
        TintSprite *sprite = nullptr;
        QSGClipNode *clip = nullptr; // the sprite's parent when it is clipped
        SceneTextureRef texture;
        bool textureSet = false;
        bool additive = false;
        std::vector<ScenePoint> clipPolygon;
        quint64 seen = 0;
        QSGNode *top() const;
    };
    Resolve m_resolve;
    quint64 m_parentSerial = 0;
    QSGTransformNode *m_camera = nullptr;
    std::unordered_map<std::uint64_t, Node> m_nodes;
    std::vector<QSGNode *> m_order; // the camera's children, last sync
    quint64 m_sync = 0;

    void updateNode(Node &node, const SceneSprite &sprite, double height, const Bind &bind);
    static void setClip(Node &node, const std::vector<ScenePoint> &polygon, double height);
};

} // namespace quendal
