#pragma once
// The course's world map: its picture, its regions and the region pictures cut from it. One
// shared instance, loaded on first use from the built-in resources "world-map.jpg" and
// "world-map.json" and kept for the whole process with every picture it cut. A missing or
// unreadable description gives the default proportions and no regions; a missing picture gives
// no region pictures. Nothing is reported either way. UI thread only (the cache has no lock).
#include <memory>
#include <string>
#include <unordered_map>

#include <QImage>
#include <QString>

#include "core/worldmap/WorldMapGeometry.h"

namespace quendal {

class WorldMap {
public:
    static constexpr char kPictureName[] = "world-map.jpg";
    static constexpr char kDescriptionName[] = "world-map.json";

    WorldMap(WorldMapGeometry geometry, QImage image);
    // Reads the two files; either may be missing.
    static std::unique_ptr<WorldMap> load(const QString &descriptionPath, const QString &picturePath);

    // The shared map, loaded from the built-in resources on first use.
    static WorldMap &shared();
    // Puts another map in place of the shared one (tests); null goes back to the built-in one.
    static void replaceShared(std::unique_ptr<WorldMap> map);

    const WorldMapGeometry &geometry() const { return m_geometry; }
    const QImage &image() const { return m_image; }

    // The picture cut for a rectangle of the map, widened outward to whole pixels; a null image
    // without a map picture or when the cut is empty. Each rectangle is cut once.
    QImage crop(const MapRect &rect);
    // How many pictures have been cut.
    std::size_t cropCount() const { return m_crops.size(); }

private:
    WorldMapGeometry m_geometry;
    QImage m_image;
    std::unordered_map<std::string, QImage> m_crops;
};

} // namespace quendal
