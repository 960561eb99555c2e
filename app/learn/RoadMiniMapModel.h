#pragma once
// The geometry of a small map of one road drive: its region's road in view coordinates, one dot
// per gate with how the gate went, the finish flag and the car. Points come from the region's
// road on the shared world map, mapped through the map part the view shows. RoadMiniMap.qml
// draws it. UI thread only.
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "app/foundation/lists/RecordListModel.h"
#include "core/worldmap/WorldMapGeometry.h"

namespace quendal {

class RoadMiniMapModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A region kind's raw value; any other text is drawn as a region without a road.
    Q_PROPERTY(QString region READ region WRITE setRegion NOTIFY inputChanged)
    Q_PROPERTY(int gateCount READ gateCount WRITE setGateCount NOTIFY inputChanged)
    // One entry per finished gate in gate order, each a map with "passed" and "heartSpent".
    Q_PROPERTY(QVariantList attempts READ attempts WRITE setAttempts NOTIFY inputChanged)
    // The gate the car is heading for (0-based).
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY inputChanged)
    Q_PROPERTY(bool finished READ finished WRITE setFinished NOTIFY inputChanged)
    Q_PROPERTY(QSizeF size READ size WRITE setSize NOTIFY inputChanged)

    // The road as view points; empty for a road of fewer than two points.
    Q_PROPERTY(QVariantList road READ road NOTIFY layoutChanged)
    // Rows: index, cx, cy (the dot's centre), outcome ("passed", "trouble" for a heart spent or no accepted attempt,
    // "open" for a gate not reached).
    Q_PROPERTY(quendal::RecordListModel *gates READ gates CONSTANT)
    Q_PROPERTY(QPointF flag READ flag NOTIFY layoutChanged)
    Q_PROPERTY(QPointF car READ car NOTIFY layoutChanged)
    // The car faces towards larger x there (its symbol faces the other way).
    Q_PROPERTY(bool carMirrored READ carMirrored NOTIFY layoutChanged)
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY layoutChanged)

public:
    explicit RoadMiniMapModel(QObject *parent = nullptr);

    QString region() const { return m_region; }
    void setRegion(const QString &region);
    int gateCount() const { return m_gateCount; }
    void setGateCount(int count);
    QVariantList attempts() const { return m_attempts; }
    void setAttempts(const QVariantList &attempts);
    int index() const { return m_index; }
    void setIndex(int index);
    bool finished() const { return m_finished; }
    void setFinished(bool finished);
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size);

    QVariantList road() const { return m_road; }
    RecordListModel *gates() { return &m_gates; }
    QPointF flag() const { return m_flag; }
    QPointF car() const { return m_car; }
    bool carMirrored() const { return m_carMirrored; }
    QString accessibleLabel() const { return m_accessibleLabel; }

signals:
    void inputChanged();
    void layoutChanged();

private:
    void relayout();
    QPointF viewPoint(const MapPoint &p, const MapRect &shown) const;

    QString m_region;
    int m_gateCount = 0;
    QVariantList m_attempts;
    int m_index = 0;
    bool m_finished = false;
    QSizeF m_size{132, 78};

    QVariantList m_road;
    RecordListModel m_gates;
    QPointF m_flag;
    QPointF m_car;
    bool m_carMirrored = false;
    QString m_accessibleLabel;
};

} // namespace quendal
