/*
 * Turns images into window textures on first use and keeps them in a map, so that sprites cut from
 * one image share its upload and differ in their normalised source.
 */
#include "app/scene/SceneRenderRoot.h"

#include <atomic>

#include <QQuickWindow>
#include <QSGTexture>

namespace quendal {

SceneRenderRoot::SceneRenderRoot(QQuickWindow *window) : m_window(window)
{
    // Counts from 1, so 0 can stand for no root.
    static std::atomic<quint64> serials{0};
    m_serial = ++serials;
}

SceneRenderRoot::~SceneRenderRoot() = default;

SceneRenderRoot::Bound SceneRenderRoot::bind(const SceneTexture &texture)
{
    if (texture.isNull()) {
        if (!m_white) {
            QImage white(2, 2, QImage::Format_RGBA8888_Premultiplied);
            white.fill(Qt::white);
            m_white.reset(m_window->createTextureFromImage(white));
        }
        // The inner half runs between the texel centres, away from the edges.
        return {m_white.get(), QRectF(0.25, 0.25, 0.5, 0.5)};
    }
    const QImage &image = *texture.image;
    auto it = m_uploads.find(image.cacheKey());
    if (it == m_uploads.end()) {
        std::unique_ptr<QSGTexture> uploaded(m_window->createTextureFromImage(image));
        uploaded->setFiltering(QSGTexture::Linear);
        // The weak handle lets the image die while its upload is still listed.
        it = m_uploads.emplace(image.cacheKey(), Upload{texture.image, std::move(uploaded)}).first;
    }
    // In an image 64 wide, a source at x 16 starts at 0.25.
    const double w = std::max(image.width(), 1), h = std::max(image.height(), 1);
    const QRect &s = texture.source;
    return {it->second.texture.get(), QRectF(s.x() / w, s.y() / h, s.width() / w, s.height() / h)};
}

void SceneRenderRoot::dropUnused()
{
    std::erase_if(m_uploads, [](const auto &entry) { return entry.second.image.expired(); });
}

} // namespace quendal
