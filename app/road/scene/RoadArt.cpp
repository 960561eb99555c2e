#include "app/road/scene/RoadArt.h"

namespace quendal {

RoadArt::RoadArt(const QString &folder)
    : m_atlas(folder, QStringLiteral("Road")), m_signs(folder + QStringLiteral("/sign.png"))
{
}

RoadArt &RoadArt::shared()
{
    static RoadArt *art = new RoadArt; // kept for the life of the process
    return *art;
}

} // namespace quendal
