/*
 * Turns a region, a gate count, the attempts and the car's state into view points for a small road
 * map. Each setter stores a new value and emits inputChanged, which the constructor ties to
 * relayout; that recomputes every output in one pass and ends with layoutChanged. Setting several
 * inputs in a row therefore lays out once per change.
 */
#include "app/learn/RoadMiniMapModel.h"

#include <algorithm>

#include "app/learn/RegionNames.h"
#include "app/learn/WorldMap.h"
#include "core/worldmap/RoadMiniMapLayout.h"

namespace quendal {

RoadMiniMapModel::RoadMiniMapModel(QObject *parent) : QObject(parent), m_gates({"index", "cx", "cy", "outcome"}, "index")
{
    connect(this, &RoadMiniMapModel::inputChanged, this, &RoadMiniMapModel::relayout);
    // No signal has fired yet, so the default inputs need this first layout by hand.
    relayout();
}

void RoadMiniMapModel::setRegion(const QString &region)
{
    if (region == m_region)
        return;
    m_region = region;
    emit inputChanged();
}

void RoadMiniMapModel::setGateCount(int count)
{
    // Clamped before the comparison, so -3 on a model already at 0 counts as no change and emits
    // nothing.
    count = std::max(count, 0);
    if (count == m_gateCount)
        return;
    m_gateCount = count;
    emit inputChanged();
}

void RoadMiniMapModel::setAttempts(const QVariantList &attempts)
{
    if (attempts == m_attempts)
        return;
    m_attempts = attempts;
    emit inputChanged();
}

void RoadMiniMapModel::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    emit inputChanged();
}

void RoadMiniMapModel::setFinished(bool finished)
{
    if (finished == m_finished)
        return;
    m_finished = finished;
    emit inputChanged();
}

void RoadMiniMapModel::setSize(const QSizeF &size)
{
    if (size == m_size)
        return;
    m_size = size;
    emit inputChanged();
}

QPointF RoadMiniMapModel::viewPoint(const MapPoint &p, const MapRect &shown) const
{
    // With x 0.2 and width 0.4 shown in a view 132 wide, a point at 0.4 lands at 66. Points
    // outside the shown part are not clamped.
    return {(p.x - shown.x) / shown.width * m_size.width(), (p.y - shown.y) / shown.height * m_size.height()};
}

void RoadMiniMapModel::relayout()
{
    const WorldMapGeometry &map = WorldMap::shared().geometry();
    const auto kind = zoneKindFromRaw(m_region.toStdString());
    // A view without height takes the ratio 1, which avoids a division by zero.
    const double ratio = m_size.height() > 0 ? m_size.width() / m_size.height() : 1;
    const MapRect shown = kind ? map.cropRect(*kind, ratio) : MapRect{0, 0, 1, 1};
    // A region the map does not know has no road: everything stands at the map's origin.
    const auto along = [&](double t) { return kind ? map.point(*kind, t) : RoadPoint{{0, 0}, {1, 0}}; };

    m_road.clear();
    if (const auto *r = kind ? map.region(*kind) : nullptr; r && r->path.size() >= 2)
        for (const MapPoint &p : r->path)
            m_road.append(viewPoint(p, shown));

    QList<QVariantMap> gates;
    for (int i = 0; i < m_gateCount; ++i) {
        const QPointF p = viewPoint(along(roadminimap::gateFraction(i, m_gateCount)).point, shown);
        QString state = QStringLiteral("open");
        // Gates beyond the attempts stay "open", and surplus attempts are not read. An entry
        // lacking "passed" reads as false and becomes "trouble".
        if (i < m_attempts.size()) {
            const QVariantMap attempt = m_attempts.at(i).toMap();
            const bool clean = attempt.value("passed").toBool() && !attempt.value("heartSpent").toBool();
            state = clean ? QStringLiteral("passed") : QStringLiteral("trouble");
        }
        gates.append({{"index", i}, {"cx", p.x()}, {"cy", p.y()}, {"outcome", state}});
    }
    m_gates.setRows(gates);

    m_flag = viewPoint(along(1).point, shown);
    const RoadPoint car = along(roadminimap::carFraction(m_index, m_gateCount, m_finished));
    m_car = viewPoint(car.point, shown);
    m_carMirrored = car.direction.x > 0;
    m_accessibleLabel = QStringLiteral("Map: %1, gate %2 of %3")
                            .arg(kind ? regionName(*kind) : m_region)
                            .arg(roadminimap::gateNumber(m_index, m_gateCount))
                            .arg(m_gateCount);
    // Emitted last, so bindings that read the outputs now find them all from the same layout.
    emit layoutChanged();
}

} // namespace quendal
