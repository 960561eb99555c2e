/*
 * Connects a scene to the Qt Quick item that shows it. Changes of visibility, window, pause and
 * scene meet in refresh(), which presents the scene when due and starts or stops the loop. Each
 * tick of the loop advances the scene and asks for a repaint, and the repaint calls
 * updatePaintNode(), where the scene brings its nodes up to date.
 */
#include "app/scene/SpriteSceneItem.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include "app/foundation/time/AppTime.h"
#include "app/scene/SceneRenderRoot.h"
#include "app/scene/SpriteScene.h"

namespace quendal {

namespace {

// The background fill is the root's first child; the scene's nodes follow it.
class HostRoot final : public QSGNode {
public:
    explicit HostRoot(QQuickWindow *window) : background(window->createRectangleNode()), scene(new SceneRenderRoot(window))
    {
        appendChildNode(background);
        appendChildNode(scene);
    }
    // Drops the nodes and uploads of the scene shown before.
    void replaceScene(QQuickWindow *window)
    {
        // Deleting the old root takes its nodes along. The new root has a new serial, by which a
        // renderer can tell that its node pointers are stale.
        removeChildNode(scene);
        delete scene;
        scene = new SceneRenderRoot(window);
        appendChildNode(scene);
    }
    QSGRectangleNode *background;
    SceneRenderRoot *scene;
};

} // namespace

SpriteSceneItem::SpriteSceneItem(QQuickItem *parent)
    : QQuickItem(parent), m_background(Qt::transparent), m_loop(AppTime::scheduler(), [this] { frame(); })
{
    // Without this flag Qt Quick does not call updatePaintNode().
    setFlag(ItemHasContents);
}

SpriteSceneItem::~SpriteSceneItem() = default;

void SpriteSceneItem::setPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    refresh();
    emit pausedChanged();
}

void SpriteSceneItem::setFramesPerSecond(int framesPerSecond)
{
    if (framesPerSecond == m_loop.framesPerSecond())
        return;
    m_loop.setFramesPerSecond(framesPerSecond);
    emit framesPerSecondChanged();
}

void SpriteSceneItem::setBackgroundColor(const QColor &colour)
{
    if (colour == m_background)
        return;
    m_background = colour;
    update();
    emit backgroundColorChanged();
}

void SpriteSceneItem::setHostedScene(SpriteScene *scene)
{
    if (scene == m_scene)
        return;
    m_scene = scene;
    // Presenting happens in refresh() at once if the item is shown, otherwise when it next is; the
    // nodes are replaced at the next paint.
    m_presented = false;
    m_sceneReplaced = true;
    refresh();
    update();
}

void SpriteSceneItem::refresh()
{
    const bool shown = isVisible() && window() != nullptr;
    if (m_scene && shown && !m_presented) {
        // Set before the calls, so a refresh() they cause does not present twice. The size comes
        // first so that present() can build for it.
        m_presented = true;
        m_scene->resize(size());
        m_scene->present();
    }
    m_loop.setRunning(shown && m_scene && !m_paused);
    // Reports changes of state alone, after the loop has been switched.
    if (shown != m_shown) {
        m_shown = shown;
        shownChanged(shown);
    }
}

void SpriteSceneItem::frame()
{
    if (!m_scene)
        return;
    m_scene->update(AppTime::clock().monotonicSeconds());
    update();
    emit frameRan();
}

void SpriteSceneItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        refresh();
}

void SpriteSceneItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A mere move leaves the scene's size as it was.
    if (m_scene && newGeometry.size() != oldGeometry.size())
        m_scene->resize(newGeometry.size());
    update();
}

QSGNode *SpriteSceneItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *root = static_cast<HostRoot *>(old);
    // A new host root already has an empty scene root, so a pending replacement is met by it.
    if (!root)
        root = new HostRoot(window());
    else if (m_sceneReplaced)
        root->replaceScene(window());
    m_sceneReplaced = false;
    root->background->setRect(boundingRect());
    root->background->setColor(m_background);
    if (m_scene)
        m_scene->render(*root->scene);
    // Comes after render(), when the scene has had its chance to bind other textures.
    root->scene->dropUnused();
    return root;
}

} // namespace quendal
