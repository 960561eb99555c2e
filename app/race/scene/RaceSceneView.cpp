#include "app/race/scene/RaceSceneView.h"

#include "app/scene/SpriteScene.h"
#include "core/race/RaceScenePalette.h"

namespace quendal {

RaceSceneView::RaceSceneView(QQuickItem *parent) : SpriteSceneItem(parent)
{
    const SceneRgb &sand = racePalette::sand;
    setBackgroundColor(QColor::fromRgbF(sand[0], sand[1], sand[2]));
}

RaceSceneView::~RaceSceneView()
{
    // The host must not keep a pointer to a scene that goes with this view.
    setHostedScene(nullptr);
}

void RaceSceneView::setGame(RaceGame *game)
{
    if (game == m_game)
        return;
    disconnect(m_gone);
    m_game = game;
    if (game)
        m_gone = connect(game, &QObject::destroyed, this, [this] { host(nullptr); });
    host(game ? game->scene() : nullptr);
    emit gameChanged();
}

void RaceSceneView::host(const std::shared_ptr<RaceSceneTarget> &scene)
{
    // Only a drawn scene can be shown; a session's recording double is not one.
    setHostedScene(dynamic_cast<SpriteScene *>(scene.get()));
    m_scene = scene;
}

} // namespace quendal
