#pragma once
// The view of a race round's track scene: it hosts the scene of the race session it is given
// (a new session, and so a new scene, every round) and runs its frames while it is shown. The
// sand colour fills it behind the scene. UI thread.
#include <memory>

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/race/session/RaceGame.h"
#include "app/scene/SpriteSceneItem.h"

namespace quendal {

class RaceSceneView : public quendal::SpriteSceneItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quendal::RaceGame *game READ game WRITE setGame NOTIFY gameChanged)

public:
    explicit RaceSceneView(QQuickItem *parent = nullptr);
    ~RaceSceneView() override;

    RaceGame *game() const { return m_game; }
    void setGame(RaceGame *game);

signals:
    void gameChanged();

private:
    QPointer<RaceGame> m_game;
    std::shared_ptr<RaceSceneTarget> m_scene; // kept while hosted
    QMetaObject::Connection m_gone;

    void host(const std::shared_ptr<RaceSceneTarget> &scene);
};

} // namespace quendal
