/*
 * Looks textures up by name in a cache and fills it on demand. The page and its index are read at
 * the first name that needs them, and the frames cut from the page share one image, hence one
 * upload per window.
 */
#include "app/scene/SpriteAtlas.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quendal {

SpriteAtlas::SpriteAtlas(QString folder, QString atlasName) : m_folder(std::move(folder)), m_atlasName(std::move(atlasName)) {}

void SpriteAtlas::loadAtlas()
{
    if (m_loaded)
        return;
    // Set before reading, so a failed load is not tried again for each name.
    m_loaded = true;
    QImage page(m_folder + u'/' + m_atlasName + QStringLiteral(".png"));
    QFile index(m_folder + u'/' + m_atlasName + QStringLiteral(".json"));
    if (page.isNull() || !index.open(QIODevice::ReadOnly))
        return;
    const QJsonObject root = QJsonDocument::fromJson(index.readAll()).object();
    m_scale = root.value(QStringLiteral("scale")).toDouble(kPixelsPerPoint);
    // The scale is a divisor in texture(), so zero and negative values are replaced.
    if (m_scale <= 0)
        m_scale = kPixelsPerPoint;
    const QJsonObject frames = root.value(QStringLiteral("frames")).toObject();
    for (auto it = frames.begin(); it != frames.end(); ++it) {
        const QJsonArray r = it.value().toArray();
        const QRect rect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
        // Missing elements read as 0 above; the size check here rejects such short entries. A
        // rejected name is treated like an unknown one.
        if (r.size() == 4 && !rect.isEmpty() && page.rect().contains(rect))
            m_frames.emplace(it.key(), rect);
    }
    m_page = std::make_shared<const QImage>(page.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
}

SceneTexture SpriteAtlas::texture(const QString &name)
{
    if (const auto hit = m_cache.find(name); hit != m_cache.end())
        return hit->second;
    loadAtlas();
    SceneTexture texture;
    if (const auto frame = m_frames.find(name); frame != m_frames.end())
        texture = {m_page, frame->second, QSizeF(frame->second.width() / m_scale, frame->second.height() / m_scale)};
    m_cache.emplace(name, texture);
    return texture;
}

SceneTexture SpriteAtlas::imageTexture(const QString &name)
{
    if (const auto hit = m_cache.find(name); hit != m_cache.end())
        return hit->second;
    QImage image;
    // The exact name goes first, so a name that already has its extension is found at once. A
    // failed load leaves the image null.
    for (const QString &candidate : {name, name + QStringLiteral(".png"), name + QStringLiteral(".jpg")}) {
        if (image.load(m_folder + u'/' + candidate))
            break;
    }
    SceneTexture texture;
    if (!image.isNull())
        texture = SceneTexture::fromImage(image.convertToFormat(QImage::Format_RGBA8888_Premultiplied), kPixelsPerPoint);
    else
        texture = this->texture(name); // the atlas's own lookup of the name, as a last resort
    // The fallback has already cached the name, so the entry may exist.
    m_cache.insert_or_assign(name, texture);
    return texture;
}

// Names come out sorted, in the order of the map's keys.
QStringList SpriteAtlas::atlasNames()
{
    loadAtlas();
    QStringList names;
    for (const auto &[name, rect] : m_frames)
        names << name;
    return names;
}

} // namespace quendal
