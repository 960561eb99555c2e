#pragma once
// Every bitmap the sound-road scene shows: the atlas "Road", the full pictures (sky, distant and
// middle layers, road and meadow strips) and the gate signs. One process-wide instance; its
// caches are never emptied. UI thread.
#include <QString>

#include "app/road/scene/SignRenderer.h"
#include "app/scene/SpriteAtlas.h"

namespace quendal {

class RoadArt {
public:
    // The road's pictures among the application's resources.
    static constexpr const char *kFolder = ":/resources/road";

    // The art of `folder`: the atlas "Road", the pictures and the plate "sign.png" there.
    explicit RoadArt(const QString &folder = QString::fromLatin1(kFolder));

    static RoadArt &shared();

    SceneTexture texture(const QString &name) { return m_atlas.texture(name); }
    SceneTexture imageTexture(const QString &name) { return m_atlas.imageTexture(name); }
    SignRenderer &signs() { return m_signs; }
    SpriteAtlas &atlas() { return m_atlas; }

private:
    SpriteAtlas m_atlas;
    SignRenderer m_signs;
};

} // namespace quendal
