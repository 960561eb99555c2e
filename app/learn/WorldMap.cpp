/*
 * Loads the map's description and picture, keeps one shared map and cuts pixel rectangles out of
 * its picture. shared() fills its slot on demand, and crop() keeps each cut under a key made from
 * the rectangle.
 */
#include "app/learn/WorldMap.h"

#include <cmath>

#include <QFile>

#include "app/foundation/files/AppPaths.h"

namespace quendal {

namespace {

// A pixel edge, rounded outward; an edge a rounding error away from a whole pixel stays on it
// (0.3 × 20 is 6.000000000000001, which is pixel 6, not 7).
int outwardEdge(double v, bool up)
{
    // Away from a whole pixel, 6.4 becomes 6 going down and 7 going up.
    const double nearest = std::round(v);
    if (std::abs(v - nearest) < 1e-6)
        return int(nearest);
    return int(up ? std::ceil(v) : std::floor(v));
}

std::unique_ptr<WorldMap> &sharedSlot()
{
    static std::unique_ptr<WorldMap> map;
    return map;
}

} // namespace

WorldMap::WorldMap(WorldMapGeometry geometry, QImage image) : m_geometry(std::move(geometry)), m_image(std::move(image))
{
}

std::unique_ptr<WorldMap> WorldMap::load(const QString &descriptionPath, const QString &picturePath)
{
    WorldMapGeometry geometry;
    if (QFile file(descriptionPath); file.open(QIODevice::ReadOnly)) {
        const QByteArray data = file.readAll();
        geometry = WorldMapGeometry::fromJson(std::string_view(data.constData(), std::size_t(data.size())));
    }
    return std::make_unique<WorldMap>(std::move(geometry), QImage(picturePath));
}

WorldMap &WorldMap::shared()
{
    auto &map = sharedSlot();
    // An empty slot means first use or a replacement by null; both load the built-in files.
    if (!map)
        map = load(AppPaths::resourcePath(QLatin1String(kDescriptionName)),
                   AppPaths::resourcePath(QLatin1String(kPictureName)));
    return *map;
}

// The map held so far is destroyed here, so references taken from shared() earlier must not be
// used afterwards.
void WorldMap::replaceShared(std::unique_ptr<WorldMap> map) { sharedSlot() = std::move(map); }

QImage WorldMap::crop(const MapRect &rect)
{
    const std::string key = mapRectKey(rect);
    if (const auto it = m_crops.find(key); it != m_crops.end())
        return it->second;
    if (m_image.isNull())
        return {};
    const double w = m_image.width(), h = m_image.height();
    // QRect's corner points are inclusive, hence the -1: at width 20, x 0.3 and width 0.5 give the
    // edges 6 and 16, so pixels 6 to 15.
    const QRect pixels = QRect(QPoint(outwardEdge(rect.x * w, false), outwardEdge(rect.y * h, false)),
                               QPoint(outwardEdge((rect.x + rect.width) * w, true) - 1,
                                      outwardEdge((rect.y + rect.height) * h, true) - 1))
                             .intersected(m_image.rect());
    // Empty cuts are not stored and do not raise cropCount().
    if (pixels.isEmpty())
        return {};
    QImage cut = m_image.copy(pixels);
    cut.setDevicePixelRatio(1);
    m_crops.emplace(key, cut);
    return cut;
}

} // namespace quendal
