#pragma once
// What a sprite scene offers the view that hosts it (SpriteSceneItem): the view presents it
// once, keeps it at its own size, runs its frames while the frame loop runs, and lets it sync
// its nodes whenever the window renders.
#include <QSizeF>

namespace quendal {

class SceneRenderRoot;

class SpriteScene {
public:
    virtual ~SpriteScene() = default;
    // The view shows the scene for the first time (build the nodes here, once).
    virtual void present() {}
    // The size of the view, in points; the scene takes it.
    virtual void resize(QSizeF size) = 0;
    // One frame at `frameSeconds` on the frame clock (monotonic seconds).
    virtual void update(double frameSeconds) = 0;
    // Brings the nodes under `root` up to date (render thread, the user-interface thread blocked).
    virtual void render(SceneRenderRoot &root) = 0;
};

} // namespace quendal
