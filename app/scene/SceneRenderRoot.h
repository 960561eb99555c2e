#pragma once
// The root node a sprite scene draws under, with the window's textures of the scene's images:
// each image is uploaded once (by its cache key) and dropped when nobody holds the image any
// more. A null texture draws as plain white, for colour sprites. Render thread.
#include <map>
#include <memory>

#include <QImage>
#include <QRectF>
#include <QSGNode>

#include "app/scene/SceneTexture.h"

class QQuickWindow;
class QSGTexture;

namespace quendal {

class SceneRenderRoot final : public QSGNode {
public:
    explicit SceneRenderRoot(QQuickWindow *window);
    ~SceneRenderRoot() override;

    struct Bound {
        QSGTexture *texture = nullptr;
        QRectF source; // normalised
    };
    Bound bind(const SceneTexture &texture);
    // Forgets the uploads of images that are gone.
    void dropUnused();
    // Distinct for every root made in the process: a scene's nodes belong to one root.
    quint64 serial() const { return m_serial; }

private:
    struct Upload {
        std::weak_ptr<const QImage> image;
        std::unique_ptr<QSGTexture> texture;
    };
    QQuickWindow *m_window;
    quint64 m_serial;
    std::map<qint64, Upload> m_uploads;
    std::unique_ptr<QSGTexture> m_white;
};

} // namespace quendal
