#pragma once
// Textures of a scene's art from one folder of resources: the named parts of one atlas picture
// ("<atlas>.png" with its index "<atlas>.json": {"scale": pixels per point, "frames": {name:
// [x, y, width, height]}}) and whole pictures ("<name>", "<name>.png" or "<name>.jpg"). Every
// texture handed out is cached by name, atlas and picture names sharing one cache; a name that
// exists nowhere gives a null texture, cached too. UI thread.
#include <map>
#include <memory>

#include <QImage>
#include <QString>

#include "app/scene/SceneTexture.h"

namespace quendal {

class SpriteAtlas {
public:
    // Pictures are drawn at this many pixels per point.
    static constexpr double kPixelsPerPoint = 2.0;

    SpriteAtlas(QString folder, QString atlasName);

    SceneTexture texture(const QString &name);
    SceneTexture imageTexture(const QString &name);
    // Every name of the atlas index.
    QStringList atlasNames();

private:
    QString m_folder;
    QString m_atlasName;
    bool m_loaded = false;
    std::shared_ptr<const QImage> m_page;
    double m_scale = kPixelsPerPoint;
    std::map<QString, QRect> m_frames;
    std::map<QString, SceneTexture> m_cache;

    void loadAtlas();
};

} // namespace quendal
